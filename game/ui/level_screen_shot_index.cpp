/*
 * Turns a list of picture entries into one HTML page and saves it. Html joins a fixed head, a
 * figure per entry and a script, and Write stores the result in a folder. Entry text goes through
 * Escape before it enters the markup. All figures are in the page from the start, and the script
 * only changes which of them are displayed.
 */
#include "game/ui/level_screen_shot_index.hpp"

#include "engine/storage/storage.hpp"

namespace velora {
namespace {

// One pass over the input means that the ampersands of the replacements are not escaped again.
// Apostrophes pass through unchanged, so attribute values built from this text must stand in
// double quotes, as they do in Html.
std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\n': out += "<br>"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

constexpr const char* HEAD = R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Velora: level pictures</title>
<style>
  body { margin: 0; background: #1E2A4A; color: #fff; font-family: Comfortaa, "Trebuchet MS", sans-serif; }
  header { display: flex; align-items: center; gap: 16px; padding: 16px 24px; background: #34467A; }
  h1 { font-size: 24px; margin: 0; flex: 1; }
  button { font: inherit; font-size: 18px; color: #fff; background: #3E8BFF; border: 0; border-bottom: 4px solid #2A62B8;
           border-radius: 16px; padding: 8px 20px; cursor: pointer; }
  button:disabled { background: #7A8094; border-color: #5a6074; cursor: default; }
  #page { min-width: 120px; text-align: center; }
  main { display: grid; grid-template-columns: repeat(auto-fill, minmax(200px, 1fr)); gap: 20px; padding: 24px; }
  figure { margin: 0; background: #141C34; border-radius: 16px; overflow: hidden; }
  figure img { display: block; width: 100%; aspect-ratio: 9 / 16; object-fit: cover; }
  figcaption { padding: 10px 12px; font-size: 14px; line-height: 1.4; }
  figcaption b { font-size: 17px; color: #FFC83D; }
</style>
</head>
<body>
<header>
  <h1>Velora: level pictures</h1>
  <button id="previous" type="button">&larr; Previous</button>
  <span id="page"></span>
  <button id="next" type="button">Next &rarr;</button>
</header>
<main id="grid">
)";

}  // namespace

std::string LevelScreenShotIndex::Html(const std::vector<Entry>& entries) {
  std::string html = HEAD;
  for (const Entry& entry : entries) {
    // The first line becomes the bold title and the image's alternative text: "Level 3\nDesert"
    // splits into "Level 3" and "Desert". With no line break, the first substr takes the whole
    // caption, and rest needs its own test because npos + 1 wraps to 0 and would repeat the
    // caption.
    const size_t lineEnd = entry.caption.find('\n');
    const std::string first = entry.caption.substr(0, lineEnd);
    const std::string rest = lineEnd == std::string::npos ? "" : entry.caption.substr(lineEnd + 1);
    html += "  <figure><a href=\"" + Escape(entry.fileName) + "\"><img src=\"" + Escape(entry.fileName) +
            "\" alt=\"" + Escape(first) + "\" loading=\"lazy\"></a><figcaption><b>" + Escape(first) + "</b>" +
            (rest.empty() ? "" : "<br>" + Escape(rest)) + "</figcaption></figure>\n";
  }
  // The script gets its page size from the C++ constant, so the two cannot drift apart.
  html += "</main>\n<script>\nconst PER_PAGE = " + std::to_string(PER_PAGE) + ";\n";
  // With 25 figures and 12 to a page there are 3 pages, and the figure at index 12 opens the
  // second. The address hash counts from one, so "#2" selects page index 1; a missing or
  // unreadable hash gives the first page, and numbers out of range are clamped. An empty list
  // still counts as one page. Turning pages replaces the history entry, so the browser's back
  // button leaves the page at once.
  html += R"(const figures = Array.from(document.querySelectorAll('#grid figure'));
const pages = Math.max(1, Math.ceil(figures.length / PER_PAGE));
let page = Math.min(pages - 1, Math.max(0, (parseInt(location.hash.slice(1), 10) || 1) - 1));
function show() {
  figures.forEach((figure, i) => { figure.style.display = Math.floor(i / PER_PAGE) === page ? '' : 'none'; });
  document.getElementById('page').textContent = 'Page ' + (page + 1) + ' of ' + pages;
  document.getElementById('previous').disabled = page === 0;
  document.getElementById('next').disabled = page === pages - 1;
  history.replaceState(null, '', '#' + (page + 1));
}
function turn(by) { page = Math.min(pages - 1, Math.max(0, page + by)); show(); }
document.getElementById('previous').onclick = () => turn(-1);
document.getElementById('next').onclick = () => turn(1);
document.addEventListener('keydown', (e) => { if (e.key === 'ArrowLeft') turn(-1); if (e.key === 'ArrowRight') turn(1); });
show();
</script>
</body>
</html>
)";
  return html;
}

bool LevelScreenShotIndex::Write(const std::string& folder, const std::vector<Entry>& entries) {
  std::string path = folder;
  // An empty folder stays empty, since adding a slash would point the path at the file system's
  // root.
  if (!path.empty() && path.back() != '/') path += '/';
  return Storage::WriteTextAtomic(path + FILE_NAME, Html(entries));
}

}  // namespace velora
