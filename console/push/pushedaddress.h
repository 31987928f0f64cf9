#pragma once

#include <QString>

#include <optional>

namespace Brivane {

// What a pushed address is opened as: the main page goes to the embedded browser, audio and video
// to the desktop's player.
enum class TPushedKind { MainPage, Media };

// The address to open for one that came from the class, or none when it may not be opened on the
// teacher's desktop. It is read as a browser reads a typed address (www.example.org/x.html is
// http://www.example.org/x.html), blanks at its ends dropped and blanks inside percent-encoded.
// A push is network input: only web addresses (and for audio and video the streaming schemes a
// media player takes) with a host are opened, never a local file, a program or a scheme with some
// other local handler; an address holding a control character is refused. The result is fully
// encoded: one argument, never read as an option.
std::optional<QString> OpenablePushed(const QString& address, TPushedKind kind);

} // namespace Brivane
