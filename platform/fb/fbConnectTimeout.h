#pragma once
// How long opening a database on a server waits for the server to answer; the client's own default is three
// minutes, far longer than a user waits for a window. A local file has no server to wait for.
namespace fb {

inline constexpr int kDefaultConnectTimeout = 15;

// For every connection opened after the call; 0 leaves the client's default.
void setConnectTimeout(int seconds);
int connectTimeout();

} // namespace fb
