#pragma once
// The window's navigation lock: it only ever shows its own origin. Requests
// that would leave it go to the system opener, and only for web, mail and
// telephone links; everything else is dropped.
#include <string_view>

enum class NavigationVerdict { Show, OpenExternally, Drop };

// How a request came about: only what a person asked for (a click, a
// new-window request) may reach the opener; a page never gets a second window.
enum class NavigationKind { Scripted, UserInitiated, NewWindow };

// `own_origin` is the page origin, "http://localhost:1234".
NavigationVerdict judge_navigation(std::string_view target, std::string_view own_origin, NavigationKind kind);

// True when `url` is a link the system opener may receive (http, https, mailto, tel).
bool opener_accepts(std::string_view url);
