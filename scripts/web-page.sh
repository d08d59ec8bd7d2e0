# What the browser scripts share (sourced by scripts/test-web and
# scripts/bench-web): the browser driver from npm, and the built page served
# on a free port of 127.0.0.1 until the script ends.

# The browser driver, pinned, into build/web-test; the browser is the system's.
# Sets web_node_modules.
web_install_driver() {
  local version=1.66.1
  web_node_modules="$root/build/web-test/node_modules"
  if [[ "$(node -p "try { require('$web_node_modules/playwright-core/package.json').version } catch { '' }")" != "$version" ]]; then
    mkdir -p "$root/build/web-test"
    (cd "$root/build/web-test" && npm install --no-save --no-audit --no-fund --loglevel=error "playwright-core@$version")
  fi
}

# Serves build/web in the background (stopped when the script exits). Sets web_url.
web_serve() {
  local log
  log="$(mktemp)"
  node "$root/hosts/web/serve.mjs" "$root/build/web" --port 0 >"$log" 2>&1 &
  web_server=$!
  trap 'kill "$web_server" 2>/dev/null' EXIT
  for _ in $(seq 100); do
    grep -q 'http://' "$log" && break
    sleep 0.1
  done
  web_url="$(grep -o 'http://[^ ]*' "$log" | head -1)"
  if [[ -z "$web_url" ]]; then
    cat "$log" >&2
    echo "the page server did not start" >&2
    return 1
  fi
  rm -f "$log"
}
