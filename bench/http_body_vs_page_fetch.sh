#!/usr/bin/env bash
# Integration benchmark (stub): a 5 MB body fetched by the page through the
# HTTP plug-in (bridge → fetch / fetch_send / fetch_read_body) against the same
# request made by the page's own fetch, side by side in the running shell.
# Goal: the plug-in path below 1.5× the page's own fetch.
#
# Needs the wired shell (window, bridge, plug-ins registered) and WebKitWebDriver:
#   1. start the development server with a 5 MB route (e.g. /bench/5mb);
#   2. start build/zentrova-one --automation under the harness;
#   3. through WebDriver, run in the page N times each and report medians:
#        the bridge: invoke("plugin:http|fetch", {clientConfig:{url}}), fetch_send,
#                    fetch_read_body until an empty piece;
#        the page:   await (await fetch(url)).arrayBuffer().
# The native half alone is measured by build/bench/http_plugin_bench.
set -euo pipefail
echo "http_body_vs_page_fetch: needs the wired shell and WebDriver; not implemented yet" >&2
exit 2
