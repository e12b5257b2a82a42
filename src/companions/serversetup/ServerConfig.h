#pragma once
// What the server setup makes of this computer's Firebird server: the port and the name the other
// computers reach the data file by. The privileged script writes them into the server's own
// configuration files from its checked arguments; the program hands it no configuration text.

namespace serversetup {

// The port the other computers reach the server on.
inline constexpr int kServerPort = 3050;
// The name the other computers open the data file by ("host:quorvan").
inline constexpr char kAlias[] = "quorvan";

}  // namespace serversetup
