#include "SvgPlot.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <stdexcept>

#include "deadwood/Utf8Path.h"

namespace deadwood::cli {
namespace {

// Shortest text that reads back as the same float: the coordinates are exact.
void appendFloat(std::string& out, float value) {
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  (void)ec;
  out.append(buffer, end);
}

void appendCoordinates(std::string& out, const PlotLine& l) {
  out += "x1=\"";
  appendFloat(out, l.x1);
  out += "\" y1=\"";
  appendFloat(out, l.y1);
  out += "\" x2=\"";
  appendFloat(out, l.x2);
  out += "\" y2=\"";
  appendFloat(out, l.y2);
  out += '"';
}

std::string hexColour(const Rgb& c) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  std::string out = "#";
  for (int v : {c.red, c.green, c.blue}) {
    out += Hex[(v >> 4) & 0xF];
    out += Hex[v & 0xF];
  }
  return out;
}

}  // namespace

void writeSvg(const std::string& path, const RecordedPlot& p) {
  std::string svg;
  svg.reserve(512 + p.lines.size() * 72);
  svg += SvgHead;
  // The view's scale, widened to an outline drawn beyond it (a buffer's).
  float x0 = 0, y0 = 0, x1 = p.width, y1 = p.height;
  for (const PlotLine& b : p.boxes) {
    x0 = std::min({x0, b.x1, b.x2});
    y0 = std::min({y0, b.y1, b.y2});
    x1 = std::max({x1, b.x1, b.x2});
    y1 = std::max({y1, b.y1, b.y2});
  }
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"600\" height=\"600\" viewBox=\"";
  appendFloat(svg, x0);
  svg += ' ';
  appendFloat(svg, y0);
  svg += ' ';
  appendFloat(svg, x1 - x0);
  svg += ' ';
  appendFloat(svg, y1 - y0);
  // The plot view stretches its scale to the window; so does the picture.
  svg += "\" preserveAspectRatio=\"none\">\n";
  svg += "<rect x=\"";
  appendFloat(svg, x0);
  svg += "\" y=\"";
  appendFloat(svg, y0);
  svg += "\" width=\"";
  appendFloat(svg, x1 - x0);
  svg += "\" height=\"";
  appendFloat(svg, y1 - y0);
  svg += "\" fill=\"white\"/>\n";
  // About one pixel at 600 pixels across, as the view draws.
  svg += "<g fill=\"none\" stroke=\"black\" stroke-width=\"";
  appendFloat(svg, (x1 - x0) / 600);
  svg += "\" stroke-linecap=\"square\">\n";
  for (const PlotLine& l : p.lines) {
    svg += "<line ";
    appendCoordinates(svg, l);
    svg += "/>\n";
  }
  // The view draws the outline and the transect again over every piece.
  for (const PlotLine& b : p.boxes) {
    svg += "<path d=\"M";
    appendFloat(svg, b.x1);
    svg += ' ';
    appendFloat(svg, b.y1);
    svg += 'H';
    appendFloat(svg, b.x2);
    svg += 'V';
    appendFloat(svg, b.y2);
    svg += 'H';
    appendFloat(svg, b.x1);
    svg += "Z\"/>\n";
  }
  for (const ColouredLine& l : p.colouredLines) {
    svg += "<line ";
    appendCoordinates(svg, l.line);
    svg += " stroke=\"";
    svg += hexColour(l.colour);
    svg += "\"/>\n";
  }
  svg += "</g>\n</svg>\n";

  std::ofstream out(utf8Path(path), std::ios::binary | std::ios::trunc);
  if (out) out.write(svg.data(), static_cast<std::streamsize>(svg.size()));
  if (out) out.close();
  if (!out) throw std::runtime_error("Не удалось записать рисунок в файл " + path);
}

}  // namespace deadwood::cli
