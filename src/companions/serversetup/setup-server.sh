#!/bin/sh
# Makes this computer's Firebird server serve the Quorvan data file to the shop's network.
# QuorvanServerSetup shows this command line and runs it through pkexec; every step prints one
# line "STEP <name> OK|FAIL|SKIP [why]" for the program's step report.
#
#   setup-server.sh --conf-dir DIR --firebird-conf FILE --databases-conf FILE
#                   --data-file FILE [--group NAME] [--port N] [--restart COMMAND]
#
# FILE of --firebird-conf and --databases-conf: the edited configuration texts the program
# prepared; they replace DIR/firebird.conf and DIR/databases.conf (the old ones are kept once as
# *.before-quorvan).
set -u

conf_dir=/etc/firebird/3.0
new_fb=""
new_db=""
data_file=""
group=firebird
port=3050
restart="systemctl restart firebird3.0"

while [ $# -gt 0 ]; do
  case "$1" in
    --conf-dir) conf_dir="$2"; shift 2 ;;
    --firebird-conf) new_fb="$2"; shift 2 ;;
    --databases-conf) new_db="$2"; shift 2 ;;
    --data-file) data_file="$2"; shift 2 ;;
    --group) group="$2"; shift 2 ;;
    --port) port="$2"; shift 2 ;;
    --restart) restart="$2"; shift 2 ;;
    *) echo "STEP script FAIL 알 수 없는 인자 $1"; exit 2 ;;
  esac
done

ok() { echo "STEP $1 OK"; }
fail() { echo "STEP $1 FAIL $2"; }
skip() { echo "STEP $1 SKIP $2"; }

# Replaces a configuration file, keeping the first one it replaces.
install_conf() {
  step="$1"; new="$2"; target="$3"
  if [ -z "$new" ] || [ ! -r "$new" ]; then fail "$step" "설치할 설정 파일이 없습니다"; return 1; fi
  if [ -f "$target" ] && [ ! -f "$target.before-quorvan" ]; then
    cp -p "$target" "$target.before-quorvan" || { fail "$step" "$target 보관하지 못했습니다"; return 1; }
  fi
  # Written beside the target and renamed, so the server never reads half a file.
  if cat "$new" > "$target.quorvan-new" && mv -f "$target.quorvan-new" "$target"; then
    chmod 644 "$target"
    ok "$step"
  else
    rm -f "$target.quorvan-new"
    fail "$step" "$target 쓸 수 없습니다"
    return 1
  fi
}

echo "STEP script OK"
install_conf conf "$new_fb" "$conf_dir/firebird.conf"
install_conf alias "$new_db" "$conf_dir/databases.conf"

folder=$(dirname "$data_file")
if [ -z "$data_file" ] || [ ! -f "$data_file" ]; then
  fail access "데이터 파일이 없습니다: $data_file"
elif chgrp "$group" "$folder" "$folder"/*.idb 2>/dev/null && chmod g+rwx "$folder" && chmod g+rw "$folder"/*.idb; then
  # The server's user must also pass every folder above the data folder.
  if [ "$(id -u)" = 0 ] && id firebird >/dev/null 2>&1 &&
     ! runuser -u firebird -- test -r "$data_file" -a -w "$data_file"; then
    fail access "서버가 $data_file 읽고 쓸 수 없습니다 (위 폴더들의 권한 확인)"
  else
    ok access
  fi
else
  fail access "$folder 폴더에 $group 그룹 권한을 줄 수 없습니다"
fi

if command -v ufw >/dev/null 2>&1 && ufw status 2>/dev/null | grep -q "Status: active"; then
  if ufw allow "$port/tcp" >/dev/null; then ok firewall; else fail firewall "ufw가 포트를 열지 못했습니다"; fi
else
  skip firewall "ufw를 쓰지 않습니다"
fi

if sh -c "$restart"; then ok restart; else fail restart "서버를 다시 시작하지 못했습니다"; fi
