#!/usr/bin/env bash
# launch_test.sh LAUNCH SERVER: the launcher and the real server, with a stand-in for the game.
set -euo pipefail
launch=$1 server=$2
work=$(mktemp -d)
running=
trap '[ -z "$running" ] || kill "$running"; rm -rf "$work"' EXIT
export XDG_DATA_HOME=$work/share
# Any free port for the rooms, whoever else runs a server here.
export QUORVEL_ROOM_PORT=0

ln -s "$server" "$work/quorvel-server"
cat >"$work/quorvel" <<'GAME'
#!/usr/bin/env bash
address=${*: -1}
[[ $address != http://127* ]] || : <>"/dev/tcp/127.0.0.1/${address##*:}" || exit
echo "$*"
GAME
chmod +x "$work/quorvel"

expect() { [[ $1 == $2 ]] || { echo "expected '$2', got '$1'"; exit 1; }; }
listens() { (: <>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

mkfifo "$work/greeting"
"$server" --web-port 0 --room-port 0 >"$work/greeting" &
running=$!
read -r greeting <"$work/greeting"
export QUORVEL_WEB_PORT=${greeting##*:}
here=http://127.0.0.1:$QUORVEL_WEB_PORT

expect "$("$launch" "$work" --offline --seed 3)" "--seed 3"
expect "$("$launch" "$work" --server https://example.org)" "--server https://example.org"
expect "$("$launch" "$work" 2>&1)" "--server $here"
expect "$("$server" --web-port "$QUORVEL_WEB_PORT" --room-port 0 2>&1 || echo "status $?")" "*cannot listen*status 1"
kill "$running"
wait "$running"
running=

# A server of its own, which ends with the game.
expect "$("$launch" "$work" --data-dir "$work/my data")" "--data-dir $work/my data --server $here"
[ -f "$work/my data/server/server.db" ]
for _ in {1..100}; do listens "$QUORVEL_WEB_PORT" && sleep 0.1 || break; done
if listens "$QUORVEL_WEB_PORT"; then expect "a server" "none"; fi

touch "$work/file"
expect "$("$launch" "$work" --data-dir "$work/file" 2>&1)" "*cannot use*playing offline*--data-dir $work/file"

# The server raises its soft limit of open files to the hard one, and takes no more room connections than fit.
pid_of() { for _ in {1..100}; do grep -q rooms "$1" 2>/dev/null && return; sleep 0.1; done; }
(ulimit -Sn 300 && exec "$server" --web-port 0 --room-port 0 >"$work/raised" 2>&1) &
running=$!
pid_of "$work/raised"
limits=$(grep "Max open files" /proc/$running/limits)
read -r soft hard <<<"$(awk '{ print $4, $5 }' <<<"$limits")"
expect "$soft" "$hard"
kill "$running"
wait "$running" || true
(ulimit -n 600 && exec "$server" --web-port 0 --room-port 0 --connections 4096 >"$work/few" 2>&1) &
running=$!
pid_of "$work/few"
kill "$running"
wait "$running" || true
running=
expect "$(cat "$work/few")" "*600 open files allow 172 room connections, not the 4096 of --connections*"
