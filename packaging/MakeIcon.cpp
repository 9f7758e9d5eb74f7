// brackwin-icon: writes the game's desktop icon, drawn from its own UI art, as PNG files. Run by
// the build: brackwin-icon SIZE FILE [SIZE FILE]...
#include <charconv>
#include <iostream>
#include <string>
#include <vector>

#include "content/ui/UiArt.h"
#include "eng/render/Screenshot.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || args.size() % 2 != 0) {
    std::cerr << "usage: brackwin-icon SIZE FILE [SIZE FILE]...\n";
    return 2;
  }
  for (size_t i = 0; i < args.size(); i += 2) {
    int size = 0;
    const std::string& text = args[i];
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), size);
    if (ec != std::errc() || end != text.data() + text.size() || size < 16 || size > 4096) {
      std::cerr << "brackwin-icon: the size " << text << " is not a whole number from 16 to 4096\n";
      return 2;
    }
    const content::ui::Picture icon = content::ui::AppIcon(size);
    if (!eng::WritePng(args[i + 1], icon->width(), icon->height(), icon->pixels())) {
      std::cerr << "brackwin-icon: cannot write " << args[i + 1] << "\n";
      return 1;
    }
  }
  return 0;
}
