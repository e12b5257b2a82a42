#!/bin/sh
# Makes this computer's Firebird server serve the Quorvan data file to the shop's network.
# QuorvanServerSetup shows this command line and runs it through pkexec; every step prints one
# line "STEP <name> OK|FAIL|SKIP [why]" for the program's step report.
#
#   setup-server.sh --conf-dir DIR --data-file FILE [--group NAME] [--port N] [--restart PROGRAM]
#                   [--db-user NAME --db-password-file FILE [--admin-password-file FILE]]
#   setup-server.sh --print-grants NAME
#
# The server's own configuration files, DIR/firebird.conf and DIR/databases.conf, are edited in
# place: only the lines this script sets change (in firebird.conf RemoteServicePort = N and no
# RemoteBindAddress in force, so that the server listens on every address; in databases.conf the
# alias "quorvan" naming FILE), written by the script from its checked arguments; every other
# line, comments included, stays as it was. The first file each run replaces is kept once as
# *.before-quorvan. No configuration text is ever taken from the caller: the script reads only
# files that no one but root (or the user running it) can have written, and refuses a file or
# folder that another user could change, or a path through a link.
# --restart: the program that restarts the server, run as it is, without arguments and without a
# shell (by default "systemctl restart firebird3.0"); a program another user could change is
# refused.
# --db-user: the shop's database account, made with the password on the first line of
# --db-password-file when the server has no account of that name, and granted what the program
# needs on the data file and nothing more. An existing account keeps its password: the script
# prints "ACCOUNT KEPT" and never resets it. The server's administrator signs in with the
# ISC_PASSWORD of --admin-password-file (by default Debian's /etc/firebird/3.0/SYSDBA.password).
# A data file whose owner is not the administrator (restored by the stock tools as another
# account, which then holds every right on it) is refused: nothing is granted on it.
#
# On the system's own server (DIR /etc/firebird/3.0) the script also writes its own drop-in
# /etc/sysctl.d/60-quorvan-keepalive.conf, so that a client computer gone silent is given up within
# two minutes (keep_alive_timing below), and announces the server (announce_server).
#
# --print-grants: prints the statement that gives the account NAME its rights on a data file,
# as this script gives them, and changes nothing (QuorvanUpgrade runs it for the objects it adds).
#
# The steps run in order and the first that fails stops the script: the server is never
# restarted on a configuration half made, and the configuration files this run replaced are put
# back as they were. Where the server was already restarted on them, or its restart failed, it is
# restarted on the configuration it had, and the script says how that ended in one line:
#   SERVER OLD-CONF   the server runs again on the configuration it had (exit code 3)
#   SERVER STOPPED    the server could not be started again: it is stopped (exit code 4)
# Other exit codes: 0 done, 1 a step failed before the restart (nothing changed), 2 an argument
# refused (nothing changed).
#
# Runs as root: no argument is ever run as shell text, every value is checked before anything
# changes, no path is followed through a link, and only the data file and its owner's other data
# files beside it (regular files that are no links) are given to the server's group.
set -u
PATH=/usr/sbin:/usr/bin:/sbin:/bin
export PATH

conf_dir=/etc/firebird/3.0
data_file=""
group=firebird
port=3050
restart=""
db_user=""
db_password_file=""
admin_password_file=/etc/firebird/3.0/SYSDBA.password
alias_name=quorvan
print_grants=""

refuse() { echo "STEP script FAIL $1"; exit 2; }

# The counters the program draws numbers from (db/: a trigger of each table and the cash book's
# own key), each granted by name; nothing else of the file's sequences.
generators="GE_CUSTOMER GE_DAMDANG GE_PR_BUNRYU GE_PRODUCT GE_PRODUCT_EDIT GE_ACGUEJUNG GE_ACOUNT
GE_BANK GE_MAECHUL_SUM GE_MAECHUL GE_SUGUM GE_TEX GE_TEXDETAIL GE_BIL GE_BILDETAIL GE_ESTIMATE
GE_ES_DETAIL GE_BALJU GE_BA_DETAIL GE_BOOKS GE_SUGUM_SKEY"

# The rights of the shop's account $1 (checked: letters, digits and _), as one statement: read
# and write the file's tables, draw numbers from the program's counters (USAGE; a counter is
# restarted by drawing, as the data's initialisation does), run its procedures and functions. No
# right on the file's structure, no REFERENCES, and none on a counter the program does not use;
# those an earlier setup gave are taken back. The account may not end another attachment itself:
# the procedure that ends a lost save's old attachment, only when the save's transaction is open
# on it (end_writer_attachment, where the file has it), holds that right, and the account runs
# it. Nor may it draw the save marks' numbers: the marks' trigger (save_mark_bi) holds that
# right, which a trigger made again (by an upgrade or a restore) has lost. Nor may it read the
# writers' keys (writer_key), with which alone that procedure ends an attachment: only the
# procedures that note and check them hold rights there. Granted by whoever may grant them all: the server's administrator here, QuorvanUpgrade on
# the objects its steps add (it asks this script for the statement with --print-grants). A name
# is quoted with its own double quotes doubled, so that any name the file holds is one name.
# First, what a file may bring to sign an account in as the administrator is taken away: its
# mappings, every grant of RDB$ADMIN and of any role to PUBLIC, and the grants to PUBLIC that
# someone gave (the engine's own, reading its tables, name no grantor); and every privilege on
# the file's structure held by anyone but the administrator (a user, a role, PUBLIC), with which
# an account could make a database trigger that the administrator's next attachment runs.
grant_sql() {
  names=""
  for g in $generators; do names="$names${names:+, }'$g'"; done
  account="$1"
  structure_revokes=""
  [ -n "$structure_privileges" ] && structure_revokes="  FOR SELECT s FROM ($structure_privileges) AS x (w, h, s) INTO :s DO
    EXECUTE STATEMENT s;"
  # One right may go with another taken before it (a role's with the role): each alone.
  [ -n "$object_rights" ] && structure_revokes="$structure_revokes
  FOR SELECT s FROM ($object_rights) AS x (w, h, s) INTO :s DO
  BEGIN
    EXECUTE STATEMENT s;
    WHEN ANY DO BEGIN END
  END"
  printf '%s\n' "EXECUTE BLOCK AS
  DECLARE n VARCHAR(127);
  DECLARE w VARCHAR(127);
  DECLARE p VARCHAR(127);
  DECLARE g VARCHAR(127);
  DECLARE s VARCHAR(1000);
BEGIN
$structure_revokes
  FOR SELECT REPLACE(TRIM(rdb\$map_name), '\"', '\"\"') FROM rdb\$auth_mapping INTO :n DO
    EXECUTE STATEMENT 'DROP MAPPING \"' || n || '\"';
  FOR SELECT DISTINCT REPLACE(TRIM(rdb\$relation_name), '\"', '\"\"'),
             IIF(rdb\$user = 'PUBLIC', 'PUBLIC', 'USER \"' || REPLACE(TRIM(rdb\$user), '\"', '\"\"') || '\"')
      FROM rdb\$user_privileges
      WHERE rdb\$privilege = 'M' AND (rdb\$relation_name = 'RDB\$ADMIN' OR rdb\$user = 'PUBLIC')
      INTO :n, :w DO
    EXECUTE STATEMENT 'REVOKE \"' || n || '\" FROM ' || w;
  FOR SELECT DISTINCT REPLACE(TRIM(rdb\$relation_name), '\"', '\"\"'),
             DECODE(rdb\$object_type, 5, 'PROCEDURE ', 7, 'EXCEPTION ', 14, 'SEQUENCE ',
                    15, 'FUNCTION ', 18, 'PACKAGE ', ''),
             DECODE(rdb\$privilege, 'S', 'SELECT', 'I', 'INSERT', 'U', 'UPDATE', 'D', 'DELETE',
                    'R', 'REFERENCES', 'X', 'EXECUTE', 'USAGE'),
             REPLACE(TRIM(rdb\$grantor), '\"', '\"\"')
      FROM rdb\$user_privileges
      WHERE rdb\$user = 'PUBLIC' AND rdb\$privilege IN ('S', 'I', 'U', 'D', 'R', 'X', 'G')
        AND rdb\$object_type IN (0, 5, 7, 14, 15, 18) AND rdb\$grantor IS NOT NULL
      INTO :n, :w, :p, :g DO
    EXECUTE STATEMENT 'REVOKE ' || p || ' ON ' || w || '\"' || n || '\" FROM PUBLIC GRANTED BY \"' || g || '\"';
  IF (EXISTS (SELECT 1 FROM rdb\$procedures
              WHERE rdb\$procedure_name = 'END_WRITER_ATTACHMENT'
                AND rdb\$package_name IS NULL)) THEN
    EXECUTE STATEMENT 'GRANT DELETE ON MON\$ATTACHMENTS TO PROCEDURE END_WRITER_ATTACHMENT';
  IF (EXISTS (SELECT 1 FROM rdb\$relations WHERE rdb\$relation_name = 'WRITER_KEY')) THEN
  BEGIN
    IF (EXISTS (SELECT 1 FROM rdb\$procedures
                WHERE rdb\$procedure_name = 'NOTE_WRITER_KEY' AND rdb\$package_name IS NULL)) THEN
      EXECUTE STATEMENT 'GRANT SELECT, INSERT, UPDATE, DELETE ON WRITER_KEY TO PROCEDURE NOTE_WRITER_KEY';
    IF (EXISTS (SELECT 1 FROM rdb\$procedures
                WHERE rdb\$procedure_name = 'END_WRITER_ATTACHMENT' AND rdb\$package_name IS NULL)) THEN
      EXECUTE STATEMENT 'GRANT SELECT, UPDATE, DELETE ON WRITER_KEY TO PROCEDURE END_WRITER_ATTACHMENT';
  END
  IF (EXISTS (SELECT 1 FROM rdb\$functions
              WHERE rdb\$function_name = 'WRITER_KEY_DIGEST' AND rdb\$package_name IS NULL)
      AND EXISTS (SELECT 1 FROM rdb\$procedures
                  WHERE rdb\$procedure_name = 'END_WRITER_ATTACHMENT'
                    AND rdb\$package_name IS NULL)) THEN
    EXECUTE STATEMENT 'GRANT EXECUTE ON FUNCTION WRITER_KEY_DIGEST TO PROCEDURE END_WRITER_ATTACHMENT';
  BEGIN
    EXECUTE STATEMENT 'REVOKE ALL ON WRITER_KEY FROM USER $account';
    WHEN ANY DO BEGIN END
  END
  IF (EXISTS (SELECT 1 FROM rdb\$triggers WHERE rdb\$trigger_name = 'SAVE_MARK_BI')
      AND EXISTS (SELECT 1 FROM rdb\$generators WHERE rdb\$generator_name = 'GE_SAVE_MARK')) THEN
    EXECUTE STATEMENT 'GRANT USAGE ON SEQUENCE GE_SAVE_MARK TO TRIGGER SAVE_MARK_BI';
  FOR SELECT REPLACE(TRIM(rdb\$relation_name), '\"', '\"\"') FROM rdb\$relations
      WHERE COALESCE(rdb\$system_flag, 0) = 0 AND rdb\$relation_name <> 'WRITER_KEY' INTO :n DO
  BEGIN
    EXECUTE STATEMENT 'GRANT SELECT, INSERT, UPDATE, DELETE ON \"' || n || '\" TO USER $account';
    BEGIN
      EXECUTE STATEMENT 'REVOKE REFERENCES ON \"' || n || '\" FROM USER $account';
      WHEN ANY DO BEGIN END
    END
  END
  FOR SELECT REPLACE(TRIM(rdb\$generator_name), '\"', '\"\"') FROM rdb\$generators
      WHERE COALESCE(rdb\$system_flag, 0) = 0 INTO :n DO
  BEGIN
    IF (n IN ($names)) THEN
      EXECUTE STATEMENT 'GRANT USAGE ON SEQUENCE \"' || n || '\" TO USER $account';
    ELSE
    BEGIN
      EXECUTE STATEMENT 'REVOKE USAGE ON SEQUENCE \"' || n || '\" FROM USER $account';
      WHEN ANY DO BEGIN END
    END
  END
  FOR SELECT REPLACE(TRIM(rdb\$procedure_name), '\"', '\"\"') FROM rdb\$procedures
      WHERE COALESCE(rdb\$system_flag, 0) = 0 AND rdb\$package_name IS NULL INTO :n DO
    EXECUTE STATEMENT 'GRANT EXECUTE ON PROCEDURE \"' || n || '\" TO USER $account';
  FOR SELECT REPLACE(TRIM(rdb\$function_name), '\"', '\"\"') FROM rdb\$functions
      WHERE COALESCE(rdb\$system_flag, 0) = 0 AND rdb\$package_name IS NULL
        AND COALESCE(rdb\$legacy_flag, 0) = 0 INTO :n DO
    EXECUTE STATEMENT 'GRANT EXECUTE ON FUNCTION \"' || n || '\" TO USER $account';
  BEGIN
    EXECUTE STATEMENT 'REVOKE ALTER ANY SEQUENCE FROM USER $account';
    WHEN ANY DO BEGIN END
  END
END"
}

# The file's code the program's own db/ scripts do not make, as the upgrade and the restore judge
# it: rows of a kind (TRIGGER, VIEW, CHECK, COMPUTED, ...) and a name. Filled in by the program
# from the scripts it was built with (the line below is replaced, as one single-quoted word);
# empty, nothing is looked at.
schema_code_check=''

# The file's privileges on its structure held by anyone but the administrator, as the upgrade
# and the restore read them: rows of the privilege's words, its holder and the statement that
# takes it away. Filled in by the program like the line above; grant_sql takes them away and
# make_db_user names them.
structure_privileges=''

# The rights on the file's own objects that neither the program's scripts nor this script give,
# as the upgrade and the restore read them: a role's rights and every role granted to an
# account, rights granted by another user than the administrator, grant options, and an
# account's rights on the writers' keys or the engine's tables; rows of the right's words, its
# holder and the statement that takes it away. Filled in by the program like the lines above;
# grant_sql takes them away and make_db_user names them.
object_rights=''

# The schema's own pieces of code and expressions as the served file holds them, and as a new
# file made from the program's db/ scripts holds them: a statement whose rows are a piece's key, a
# part number and the part (binary, which isql shows as hexadecimal digits), and one line per
# piece of the new file, "KEY FINGERPRINT NAME", the fingerprint the SHA-256 of the piece's parts'
# digits in order. Filled in by the program; empty, nothing is compared.
schema_pieces=''
schema_pieces_made=''

# Refuses a file whose piece of a name the schema gives is not what the scripts make (another
# kind of trigger, on another table, at another position, another body, another CHECK or
# default): this script cannot make it again, and the administrator's next attachment, backup or
# restore would run it. QuorvanUpgrade makes every such piece again. Needs admin_sql.
refuse_changed_code() {
  [ -n "$schema_pieces" ] || return 0
  if ! admin_sql "SET HEADING OFF;
$schema_pieces;"; then
    fail dbuser "데이터 파일의 코드를 확인하지 못했습니다: $(printf '%s' "$out" | tr '\n' ' ' | cut -c 1-200)"
    return 1
  fi
  fingerprints=$(printf '%s\n' "$out" | awk 'NF >= 2 {
      if (!($1 in body)) { order[++n] = $1; body[$1] = "" }
      if (NF >= 3) body[$1] = body[$1] $3
    }
    END { for (i = 1; i <= n; i++) print order[i], body[order[i]] }' |
    while read -r key digits; do
      printf '%s %s\n' "$key" "$(printf '%s' "$digits" | sha256sum | cut -c 1-64)"
    done)
  changed=$({ printf '%s\n' "$fingerprints" | sed 's/^/F /'
               printf '%s\n' "$schema_pieces_made" | sed 's/^/M /'; } |
    awk '$1 == "F" { fp[$2] = $3; next }
         $1 == "M" && ($2 in fp) && fp[$2] != $3 { $1 = ""; $2 = ""; $3 = ""; sub(/^ +/, ""); print }' |
    paste -s -d ',' - | sed 's/,/, /g')
  [ -z "$changed" ] && return 0
  fail dbuser "데이터 파일의 다음 코드가 이름은 프로그램의 것이지만 프로그램이 만드는 것과 달라(트리거의 종류나 테이블, 순서, 내용, 검사 제약이나 기본값의 식) 권한을 주지 않았습니다: $changed. 서버의 관리자 권한으로 실행될 수 있는 코드입니다. 모든 컴퓨터의 쿼르반을 끝낸 뒤 데이터 파일 업그레이드(QuorvanUpgrade)를 실행하면 프로그램의 것으로 다시 만들어집니다. 그런 다음 [시작]을 다시 누르십시오"
  return 1
}

# The steps of the program's db/ scripts a file lacks, told by the object each step makes first:
# rows of the step's file name. Filled in by the program; empty, nothing is looked at.
schema_steps_check=''

# Refuses a file that an earlier release last upgraded (it lacks steps of the program's scripts):
# its code is that release's, which the checks below would call foreign or changed, and the
# program needs what the steps add. QuorvanUpgrade brings it up to date first. Needs admin_sql.
refuse_older_file() {
  [ -n "$schema_steps_check" ] || return 0
  if ! admin_sql "SET HEADING OFF;
SELECT TRIM(s) FROM ($schema_steps_check) AS x (s);"; then
    fail dbuser "데이터 파일을 확인하지 못했습니다: $(printf '%s' "$out" | tr '\n' ' ' | cut -c 1-200)"
    return 1
  fi
  lacking=$(printf '%s\n' "$out" | sed -e 's/^ *//' -e 's/ *$//' -e '/^$/d' | paste -s -d ',' - |
    sed 's/,/, /g')
  [ -z "$lacking" ] && return 0
  fail dbuser "데이터 파일이 이 프로그램보다 앞선 판으로 업그레이드되어 있어(빠진 단계: $lacking) 권한을 주지 않았습니다. 모든 컴퓨터의 쿼르반을 끝낸 뒤 데이터 파일 업그레이드(QuorvanUpgrade)를 먼저 실행하십시오. 그런 다음 [시작]을 다시 누르십시오"
  return 1
}

# Refuses a file that holds such code before anything is granted on it: the grant is the
# administrator's, and the administrator attaches to the served file later (its backup, restore
# and upgrade), where a trigger or an expression of the file would run as the administrator.
# Needs admin_sql's $isql and $admin.
refuse_foreign_code() {
  [ -n "$schema_code_check" ] || return 0
  if ! admin_sql "SET HEADING OFF;
SELECT TRIM(k) || ' ' || TRIM(n) FROM ($schema_code_check) AS j (k, n);"; then
    fail dbuser "데이터 파일의 코드를 확인하지 못했습니다: $(printf '%s' "$out" | tr '\n' ' ' | cut -c 1-200)"
    return 1
  fi
  found=$(printf '%s\n' "$out" | sed -e 's/^ *//' -e 's/ *$//' -e '/^$/d' \
    -e 's/^TRIGGER /트리거 /' -e 's/^PROCEDURE /프로시저 /' -e 's/^FUNCTION /함수 /' \
    -e 's/^VIEW /뷰 /' -e 's/^PACKAGE /패키지 /' -e 's/^CHECK /검사 제약 /' \
    -e 's/^FOREIGN_KEY /참조 제약 /' -e 's/^COMPUTED /계산 열 /' -e 's/^DEFAULT /열 기본값 /' \
    -e 's/^DOMAIN_DEFAULT /도메인 기본값 /' -e 's/^DOMAIN_CHECK /도메인 검사 /' \
    -e 's/^INDEX_EXPRESSION /식 색인 /' -e 's/^OWNED_TABLE /다른 계정이 소유한 테이블 /' \
    -e 's/^OWNED_VIEW /다른 계정이 소유한 뷰 /' -e 's/^OWNED_PROCEDURE /다른 계정이 소유한 프로시저 /' \
    -e 's/^OWNED_FUNCTION /다른 계정이 소유한 함수 /' -e 's/^OWNED_PACKAGE /다른 계정이 소유한 패키지 /' \
    -e 's/^OWNED_GENERATOR /다른 계정이 소유한 발생기 /' \
    -e 's/^OWNED_EXCEPTION /다른 계정이 소유한 예외 /' \
    -e 's/^OWNED_DOMAIN /다른 계정이 소유한 도메인 /' | paste -s -d ',' - | sed 's/,/, /g')
  [ -z "$found" ] && return 0
  case "$found" in
    *'다른 계정이 소유한'*)
      fail dbuser "데이터 파일에 관리자(SYSDBA)가 아닌 계정이 소유한 객체나 프로그램의 스키마에 없는 코드가 있어 권한을 주지 않았습니다: $found. 객체의 소유자는 권한과 상관없이 그 객체를 바꾸거나 지울 수 있고, 백업하고 복원해도 소유자는 그대로입니다. 그 객체를 관리자가 만든 것으로 바꾸어야 하니 프로그램을 공급한 곳에 문의하십시오"
      return 1 ;;
  esac
  fail dbuser "데이터 파일에 프로그램의 스키마에 없는 코드가 있어 권한을 주지 않았습니다: $found. 서버의 관리자 권한으로 실행될 수 있는 코드입니다. 컨설턴트나 다른 프로그램이 더한 것이라면 만든 사람에게 그 정의를 받아 둔 뒤 관리자가 데이터 파일에서 지우고 다시 [시작]을 누르십시오. 누가 더했는지 모르면 지우지 말고 프로그램을 공급한 곳에 문의하십시오"
  return 1
}

# The shop's account name: letters, digits and _, starting with a letter, never the
# administrator's.
check_account() {
  case "$1" in
    [A-Za-z]*) ;;
    *) refuse "데이터베이스 사용자 이름이 올바르지 않습니다: $1" ;;
  esac
  case "$1" in
    *[!A-Za-z0-9_]*) refuse "데이터베이스 사용자 이름이 올바르지 않습니다: $1" ;;
  esac
  [ ${#1} -le 31 ] || refuse "데이터베이스 사용자 이름이 너무 깁니다"
  case "$1" in
    [Ss][Yy][Ss][Dd][Bb][Aa]) refuse "관리자 계정은 가게의 계정으로 쓸 수 없습니다" ;;
  esac
}

while [ $# -gt 0 ]; do
  [ $# -ge 2 ] || refuse "인자 $1의 값이 없습니다"
  case "$1" in
    --conf-dir) conf_dir="$2" ;;
    --data-file) data_file="$2" ;;
    --group) group="$2" ;;
    --port) port="$2" ;;
    --restart) restart="$2" ;;
    --db-user) db_user="$2" ;;
    --db-password-file) db_password_file="$2" ;;
    --admin-password-file) admin_password_file="$2" ;;
    --print-grants) print_grants="$2" ;;
    *) refuse "알 수 없는 인자 $1" ;;
  esac
  shift 2
done

# Only prints the statement that grants the account its rights, changing nothing.
if [ -n "$print_grants" ]; then
  check_account "$print_grants"
  grant_sql "$print_grants"
  exit 0
fi

# Looks at a path as root would take it, without following a link in any of its folders
# (perl, part of every Debian system, opens each folder inside the one before it, O_NOFOLLOW):
# "check" exits 0 when no one but root or this script's own user can have written the file or
# put another in its place; "conf" also reads it and writes beside it NAME.quorvan-new, the text
# with only the lines this script sets changed, with the file's owner, group and mode.
#   perl -e "$path_perl" -- check FILE
#   perl -e "$path_perl" -- conf FILE port N        (firebird.conf)
#   perl -e "$path_perl" -- conf FILE alias NAME PATH  (databases.conf)
# Exit codes: 4 a link or a missing folder in the path, 6 no regular file of one name, 9 a file or
# folder another user may change, 5 the new text could not be written.
path_perl='
  use strict;
  use Fcntl qw(O_RDONLY O_WRONLY O_CREAT O_EXCL O_NOFOLLOW O_DIRECTORY O_NONBLOCK S_ISREG);
  my ($what, $path, @set) = @ARGV;
  my $trusted = sub { $_[0] == 0 || $_[0] == $> };
  my @parts = split m{/}, $path, -1;
  shift @parts;
  my $name = pop @parts;
  exit 4 if !defined $name || grep { $_ eq "" || $_ eq "." || $_ eq ".." } @parts, $name;
  sysopen(my $dir, "/", O_RDONLY | O_DIRECTORY) or exit 4;
  chdir($dir) or exit 4;
  my @dst = stat $dir;
  for my $part (@parts) {
    sysopen(my $next, $part, O_RDONLY | O_DIRECTORY | O_NOFOLLOW) or exit 4;
    my @nst = stat $next;
    # A folder others may write lets them put another folder in its place, unless it is sticky
    # (as /tmp) and the folder in it belongs to root or to this user.
    exit 9 if ($dst[2] & 022) && !(($dst[2] & 01000) && $trusted->($nst[4]));
    chdir($next) or exit 4;
    ($dir, @dst) = ($next, @nst);
  }
  exit 9 unless $trusted->($dst[4]) && !($dst[2] & 022);
  sysopen(my $fh, $name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK) or exit($!{ELOOP} ? 4 : 6);
  my @fst = stat $fh;
  exit 6 unless S_ISREG($fst[2]) && $fst[3] == 1;
  exit 9 unless $trusted->($fst[4]) && !($fst[2] & 022);
  exit 0 if $what eq "check";
  my $text = do { local $/; <$fh> };
  $text = "" unless defined $text;
  my $end = $text =~ /\r\n/ ? "\r\n" : "\n";
  my $final = $text eq "" || substr($text, -length $end) eq $end;
  my @lines = split /\Q$end\E/, $text, -1;
  pop @lines if $final && @lines;
  # Sets key to value: the first line in force rewritten, later ones commented out, else a line
  # added after the commented default ("#RemoteServicePort = 3050"), else at the end.
  my $set = sub {
    my ($key, $value) = @_;
    my $done = 0;
    for (@lines) {
      next unless /^\s*\Q$key\E\s*=/i;
      $_ = $done ? "#$_" : "$key = $value";
      $done = 1;
    }
    return if $done;
    for my $i (0 .. $#lines) {
      if ($lines[$i] =~ /^\s*#\s*\Q$key\E\s*=/i) { splice @lines, $i + 1, 0, "$key = $value"; return; }
    }
    push @lines, "$key = $value";
  };
  if ($set[0] eq "port") {
    for (@lines) { $_ = "#$_" if /^\s*RemoteBindAddress\s*=/i }
    $set->("RemoteServicePort", $set[1]);
  } else {
    $set->($set[1], $set[2]);
  }
  my $out = join $end, @lines;
  $out .= $end if $final && @lines;
  my $new = "$name.quorvan-new";
  unlink $new;
  sysopen(my $nh, $new, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600) or exit 5;
  (print {$nh} $out) && chown($fst[4], $fst[5], $nh) && chmod($fst[2] & 0755, $nh) && close($nh)
    or do { unlink $new; exit 5 };
  exit 0;
'

# What a refusal of path_perl says of path $2, for exit code $1.
path_refusal() {
  case $1 in
    4) echo "경로에 링크나 없는 폴더가 있어 읽지 않았습니다: $2" ;;
    6) echo "파일이 없거나, 파일이 아니거나, 다른 이름(링크)이 있습니다: $2" ;;
    9) echo "관리자가 아닌 사용자도 바꿀 수 있는 파일이나 폴더라 읽지 않았습니다: $2" ;;
    *) echo "$2 쓸 수 없습니다" ;;
  esac
}

# Every value is checked before anything changes.
case "$port" in
  ''|*[!0-9]*) refuse "포트가 숫자가 아닙니다: $port" ;;
esac
[ "$port" -ge 1 ] && [ "$port" -le 65535 ] || refuse "포트가 범위 밖입니다: $port"
case "$group" in
  ''|-*|*[!A-Za-z0-9_.-]*) refuse "그룹 이름이 올바르지 않습니다: $group" ;;
esac
case "$conf_dir" in
  /*) ;;
  *) refuse "설정 폴더는 절대 경로여야 합니다: $conf_dir" ;;
esac
while [ "${conf_dir%/}" != "$conf_dir" ] && [ "$conf_dir" != / ]; do conf_dir=${conf_dir%/}; done
case "$data_file" in
  /*.idb) ;;
  *) refuse "데이터 파일은 .idb로 끝나는 절대 경로여야 합니다: $data_file" ;;
esac
# The path is written into the server's alias file as the value of one line: a line end would
# start a line of the caller's own, and the configuration's own marks (comments, macros, blocks,
# quotes) would make it another value than the file checked here.
case "$data_file" in
  *[[:cntrl:]#\"\$\{\}=\\]*) refuse "데이터 파일의 경로에 설정 파일에 쓸 수 없는 글자가 있습니다: $data_file" ;;
esac
if [ -n "$restart" ]; then
  case "$restart" in
    /*) ;;
    *) refuse "--restart는 실행 파일의 절대 경로여야 합니다: $restart" ;;
  esac
  [ -f "$restart" ] && [ -x "$restart" ] || refuse "--restart의 실행 파일이 없습니다: $restart"
  # Run as root: a program that another user could change is refused. Links are taken as the
  # system makes them (/bin is /usr/bin): what is checked is the file they lead to.
  perl -e "$path_perl" -- check "$(realpath -e -- "$restart")" ||
    refuse "--restart의 실행 파일을 쓸 수 없습니다: $(path_refusal $? "$restart")"
fi
db_password=""
if [ -n "$db_user" ]; then
  check_account "$db_user"
  [ -n "$db_password_file" ] && [ -f "$db_password_file" ] && [ ! -L "$db_password_file" ] ||
    refuse "데이터베이스 암호 파일이 없습니다"
  db_password=$(head -n 1 -- "$db_password_file")
  case "$db_password" in
    *[!A-Za-z0-9]*) refuse "데이터베이스 암호에 쓸 수 없는 글자가 있습니다" ;;
  esac
  [ ${#db_password} -ge 16 ] && [ ${#db_password} -le 64 ] ||
    refuse "데이터베이스 암호의 길이가 맞지 않습니다"
fi

ok() { echo "STEP $1 OK${2:+ $2}"; }
fail() { echo "STEP $1 FAIL $2"; }
skip() { echo "STEP $1 SKIP $2"; }

# Edits a configuration file of the server in place, keeping the first one it replaces: $1 the
# step, $2 the file, the rest what path_perl sets in it.
install_conf() {
  step="$1"; target="$2"; shift 2
  perl -e "$path_perl" -- conf "$target" "$@"
  code=$?
  if [ $code -ne 0 ]; then fail "$step" "$(path_refusal $code "$target")"; return 1; fi
  if [ ! -f "$target.before-quorvan" ]; then
    cp -p -- "$target" "$target.before-quorvan" ||
      { rm -f -- "$target.quorvan-new"; fail "$step" "$target 보관하지 못했습니다"; return 1; }
  fi
  # This run's own copy of the file it replaces, put back if a later step fails.
  rm -f -- "$target.quorvan-undo"
  cp -p -- "$target" "$target.quorvan-undo" ||
    { rm -f -- "$target.quorvan-new"; fail "$step" "$target 보관하지 못했습니다"; return 1; }
  replaced="$replaced$step "
  # Written beside the target and renamed, so the server never reads half a file.
  if mv -f -- "$target.quorvan-new" "$target"; then
    ok "$step"
  else
    rm -f -- "$target.quorvan-new"
    fail "$step" "$target 쓸 수 없습니다"
    return 1
  fi
}

# The configuration file a step replaced, as it was before this run (none where it had none).
conf_target() {
  case "$1" in
    conf) echo "$conf_dir/firebird.conf" ;;
    alias) echo "$conf_dir/databases.conf" ;;
  esac
}

# A run that stops part-way puts back the configuration files it replaced, so that the server
# (restarted later, or by anyone) never runs on a configuration half made.
stop_part_way() {
  put_back_conf
  exit 1
}

put_back_conf() {
  for step in $replaced; do
    target=$(conf_target "$step")
    if [ -f "$target.quorvan-undo" ]; then
      mv -f -- "$target.quorvan-undo" "$target"
    else
      rm -f -- "$target"
    fi
  done
}

# The run went through: this run's copies are no longer needed.
forget_undo() {
  for step in $replaced; do rm -f -- "$(conf_target "$step").quorvan-undo"; done
}

# Gives the server's group the data file, and the other data files of its owner beside it (the
# program makes them there: the postal files, the files a restore keeps), to read and write.
# Nothing else is changed: not the data folder, never a file of another user.
#
# The data folder must be one that only its owner can change: a folder that others may write,
# or a sticky one (as /tmp), holds other users' files, and whoever may put a name there could
# put a link in the place of a data file while the script works. Its owner is root or the data
# file's owner.
#
# Every name is looked up without following a link, from / down to the data file: perl (part of
# every Debian system) opens each folder of the path inside the one before it (O_NOFOLLOW), so a
# link anywhere in the path is refused, not only as its last part. The group and mode are then
# changed on the opened files (fchown, fchmod), never by name: what is changed is what was
# checked, whatever is put in its place meanwhile.
grant_access() {
  folder=$(dirname -- "$data_file")
  perl -e '
    use strict;
    use Fcntl qw(O_RDONLY O_NOFOLLOW O_DIRECTORY O_NONBLOCK S_ISREG S_ISDIR);
    my ($path, $group) = @ARGV;
    my $gid = getgrnam($group);
    exit 3 unless defined $gid;
    my @parts = split m{/}, $path;
    shift @parts;
    my $name = pop @parts;
    exit 4 if grep { $_ eq "" || $_ eq "." || $_ eq ".." } @parts, $name;
    sysopen(my $dir, "/", O_RDONLY | O_DIRECTORY) or exit 4;
    chdir($dir) or exit 4;
    for my $part (@parts) {
      sysopen(my $next, $part, O_RDONLY | O_DIRECTORY | O_NOFOLLOW) or exit 4;
      chdir($next) or exit 4;
      $dir = $next;
    }
    my @dst = stat $dir;
    exit 4 unless S_ISDIR($dst[2]);
    exit 7 if $dst[2] & 01002;
    sysopen(my $data, $name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK) or exit 6;
    my @fst = stat $data;
    exit 6 unless S_ISREG($fst[2]) && $fst[3] == 1;
    my $owner = $fst[4];
    # A folder its group may write is kept to the owner only where that group is his own.
    my $own_group = (getpwuid $owner)[3];
    exit 9 if ($dst[2] & 020) && !(defined $own_group && $dst[5] == $own_group);
    exit 8 unless $dst[4] == 0 || $dst[4] == $owner;
    opendir(my $list, ".") or exit 4;
    my ($done, $failed) = (0, 0);
    for my $f (readdir $list) {
      next unless $f =~ /\.idb\z/;
      # A link is refused by the open itself; a second name shows in the count of names.
      sysopen(my $fh, $f, O_RDONLY | O_NOFOLLOW | O_NONBLOCK) or next;
      my @st = stat $fh;
      next unless S_ISREG($st[2]) && $st[3] == 1 && $st[4] == $owner;
      # The mode is read again after the group changed, and set-id bits are never given.
      if (chown(-1, $gid, $fh) && chmod(((stat $fh)[2] & 0777) | 0060, $fh)) {
        $done = 1 if $f eq $name;
      } else {
        $failed = 1;
      }
    }
    exit($failed ? 5 : $done ? 0 : 6);
  ' -- "$data_file" "$group"
  case $? in
    0) ;;
    3) fail access "$group 그룹이 없습니다"; return 1 ;;
    4) fail access "데이터 파일의 경로에 링크나 없는 폴더가 있어 바꾸지 않았습니다: $data_file"; return 1 ;;
    6) fail access "데이터 파일이 없거나, 파일이 아니거나, 다른 이름(링크)이 있습니다: $data_file"; return 1 ;;
    7) fail access "데이터 폴더를 다른 사용자도 쓸 수 있어(공용 폴더) 바꾸지 않았습니다. 데이터 파일을 그 사용자의 폴더로 옮기십시오: $folder"; return 1 ;;
    9) fail access "데이터 폴더를 데이터 파일 소유자의 그룹이 아닌 그룹($(stat -c %G -- "$folder" 2>/dev/null))도 쓸 수 있어 바꾸지 않았습니다. 데이터 파일을 그 사용자의 폴더로 옮기거나 폴더의 그룹 쓰기 권한을 거두십시오: $folder"; return 1 ;;
    8) fail access "데이터 폴더의 소유자가 root도 데이터 파일의 소유자도 아니라 바꾸지 않았습니다: $folder"; return 1 ;;
    *) fail access "$folder의 데이터 파일에 $group 그룹 권한을 줄 수 없습니다"; return 1 ;;
  esac
  # The server's user must also pass every folder above the data folder.
  if [ "$(id -u)" = 0 ] && id firebird >/dev/null 2>&1 &&
     ! runuser -u firebird -- test -r "$data_file" -a -w "$data_file"; then
    fail access "서버가 $data_file 읽고 쓸 수 없습니다 (위 폴더들의 권한 확인)"
    return 1
  fi
  ok access
}

# Runs the SQL of its first argument as the server's administrator on the data file, its output
# in $out. The server may take a moment after its restart; the password goes by the
# environment, which no other user can read, never on a command line. The file is the desktop
# user's: its own database triggers (on connect, on a transaction) would run as the server's
# administrator, so none runs.
admin_sql() {
  tries=0
  while :; do
    if out=$(printf '%s\n' "$1" | ISC_USER=SYSDBA ISC_PASSWORD="$admin" \
               "$isql" -q -b -nodbtriggers "127.0.0.1/$port:$alias_name" 2>&1); then
      return 0
    fi
    tries=$((tries + 1))
    [ $tries -ge 30 ] && return 1
    sleep 0.5
  done
}

# The shop's account: made when the server has none of that name (an existing one is kept with
# its password, which the other computers may hold), then granted what the program does with
# the data file: read and write its tables, draw numbers from its counters (USAGE; a counter is
# restarted by drawing, as the data's initialisation does), run its procedures. No right on the
# file's structure, no REFERENCES, and none on a counter the program does not use; those an
# earlier setup gave are taken back.
make_db_user() {
  if [ -z "$db_user" ]; then skip dbuser "요청하지 않았습니다"; return 0; fi
  if [ -L "$admin_password_file" ] || [ ! -f "$admin_password_file" ]; then
    fail dbuser "관리자 암호 파일이 없습니다: $admin_password_file"; return 1
  fi
  perl -e "$path_perl" -- check "$(realpath -e -- "$admin_password_file")" ||
    { fail dbuser "관리자 암호 파일: $(path_refusal $? "$admin_password_file")"; return 1; }
  admin=$(sed -n 's/^ *ISC_PASSWORD= *//p' -- "$admin_password_file" | head -n 1)
  admin=${admin#\"}; admin=${admin%\"}
  if [ -z "$admin" ]; then fail dbuser "관리자 암호를 읽을 수 없습니다"; return 1; fi
  isql=$(command -v isql-fb || command -v isql) || { fail dbuser "isql-fb가 없습니다"; return 1; }
  refuse_older_file || return 1
  refuse_foreign_code || return 1
  refuse_changed_code || return 1
  # The file's owner has every right on it, whatever is granted: a file the shop's account owns
  # (restored by the stock tools as that account) would let it see and end every attachment and
  # change the file's structure. Nothing is granted on such a file.
  if ! admin_sql "SET HEADING OFF;
SELECT TRIM(MON\$OWNER) FROM MON\$DATABASE;"; then
    fail dbuser "서버에 접속하지 못했습니다: $(printf '%s' "$out" | tr '\n' ' ' | cut -c 1-200)"
    return 1
  fi
  owner=$(printf '%s' "$out" | tr -d ' \t\r\n')
  case "$owner" in
    SYSDBA) ;;
    *)
      case "$owner" in
        ''|*[!A-Za-z0-9_\$]*) owner="다른" ;;
      esac
      fail dbuser "데이터 파일의 소유자가 관리자(SYSDBA)가 아닌 $owner 계정이라 권한을 주지 않았습니다. 소유자는 서버에서 모든 접속을 보고 끊으며 파일의 구조를 바꿀 수 있습니다. 모든 컴퓨터의 쿼르반을 끝낸 뒤 백업 프로그램(QuorvanBackup)으로 백업하고 그 백업을 복원하면 관리자의 파일이 됩니다. 그런 다음 [시작]을 다시 누르십시오"
      return 1 ;;
  esac
  # The values are checked above: letters and digits only.
  if ! admin_sql "SET HEADING OFF;
SELECT COUNT(*) FROM SEC\$USERS WHERE SEC\$USER_NAME = UPPER('$db_user') AND SEC\$PLUGIN = 'Srp';"; then
    fail dbuser "서버에 접속하지 못했습니다: $(printf '%s' "$out" | tr '\n' ' ' | cut -c 1-200)"
    return 1
  fi
  count=$(printf '%s' "$out" | tr -d ' \t\r\n')
  # The privileges on the structure the grant below takes away, named in the step's note.
  taken=""
  if [ -n "$structure_privileges" ]; then
    if ! admin_sql "SET HEADING OFF;
SELECT TRIM(w) || '|' || TRIM(h) FROM ($structure_privileges) AS x (w, h, s);"; then
      fail dbuser "서버에 접속하지 못했습니다: $(printf '%s' "$out" | tr '\n' ' ' | cut -c 1-200)"
      return 1
    fi
    taken=$(printf '%s\n' "$out" | sed -e 's/^ *//' -e 's/ *$//' -e '/^$/d' -e 's/|/ → /' |
      sort -u | paste -s -d ',' - | sed 's/,/, /g')
  fi
  rights_taken=""
  if [ -n "$object_rights" ]; then
    if ! admin_sql "SET HEADING OFF;
SELECT TRIM(w) || '|' || TRIM(h) FROM ($object_rights) AS x (w, h, s);"; then
      fail dbuser "서버에 접속하지 못했습니다: $(printf '%s' "$out" | tr '\n' ' ' | cut -c 1-200)"
      return 1
    fi
    rights_taken=$(printf '%s\n' "$out" | sed -e 's/^ *//' -e 's/ *$//' -e '/^$/d' -e 's/|/ → /' |
      sort -u | paste -s -d ',' - | sed 's/,/, /g')
  fi
  create=""
  case $count in
    0) create="CREATE USER $db_user PASSWORD '$db_password' USING PLUGIN Srp;
COMMIT;" ;;
    [1-9]*) echo "ACCOUNT KEPT" ;;
    *) fail dbuser "계정이 있는지 알 수 없습니다: $(printf '%s' "$out" | tr '\n' ' ' | cut -c 1-200)"
       return 1 ;;
  esac
  sql="$create
SET TERM ^;
$(grant_sql "$db_user")^
SET TERM ;^
COMMIT;
"
  if ! admin_sql "$sql"; then
    fail dbuser "계정에 권한을 주지 못했습니다: $(printf '%s' "$out" | tr '\n' ' ' | cut -c 1-200)"
    return 1
  fi
  note=""
  [ -n "$taken" ] && note="데이터 파일의 구조를 바꾸는 다음 권한은 관리자만 가져야 하므로 없앴습니다: $taken."
  [ -n "$rights_taken" ] && note="$note${note:+ }프로그램이 주지 않는 다음 권한(역할, 다른 계정이 준 권한, 다시 줄 수 있는 권한, 작성 키와 엔진 테이블의 권한)은 없앴습니다: $rights_taken."
  [ -z "$create" ] && note="$note${note:+ }이미 있는 계정 $db_user의 암호는 바꾸지 않았습니다"
  ok dbuser "$note"
}

# --- announce: this computer on the shop's network (DNS-SD through the Avahi daemon) ---
# Where the Avahi daemon is installed (its services folder $1 exists), writes the service file
# quorvan.service there: this computer announces its Firebird server (_gds_db._tcp, Firebird's
# registered service name) on port $2, so that the other computers' sign-in search lists it as
# \\name.local. The daemon reads the folder itself and needs no restart. The file is this
# script's own, written whole from the checked port (never through a link) and replaced on the
# next run; nothing else removes it. Prints "STEP announce OK|SKIP|FAIL". Only the system's own
# server is announced (a configuration folder of a test's own announces nothing).
announce_server() {
  services="$1"; announce_port="$2"
  case "$announce_port" in
    ''|*[!0-9]*) echo "STEP announce FAIL 포트가 숫자가 아닙니다"; return 1 ;;
  esac
  if [ ! -d "$services" ] || [ -L "$services" ]; then
    echo "STEP announce SKIP Avahi가 설치되어 있지 않습니다"; return 0
  fi
  target="$services/quorvan.service"
  if [ -L "$target" ] || { [ -e "$target" ] && [ ! -f "$target" ]; }; then
    echo "STEP announce FAIL $target 일반 파일이 아니라 바꾸지 않았습니다"; return 1
  fi
  rm -f -- "$target.quorvan-new"
  if printf '%s\n' \
      '<?xml version="1.0" standalone="no"?>' \
      '<!DOCTYPE service-group SYSTEM "avahi-service.dtd">' \
      '<!-- Written by QuorvanServerSetup: this computer serves the Quorvan data. -->' \
      '<service-group>' \
      '  <name replace-wildcards="yes">Quorvan %h</name>' \
      '  <service>' \
      '    <type>_gds_db._tcp</type>' \
      "    <port>$announce_port</port>" \
      '  </service>' \
      '</service-group>' > "$target.quorvan-new" &&
     chmod 644 -- "$target.quorvan-new" && mv -f -- "$target.quorvan-new" "$target"; then
    echo "STEP announce OK"
  else
    rm -f -- "$target.quorvan-new"
    echo "STEP announce FAIL $target 쓸 수 없습니다"; return 1
  fi
}
# --- end announce ---

# --- keepalive: the server gives up a silent client within two minutes ---
# The server sets keep-alive on its clients' sockets, and the system's timing decides when a link
# that went silent without a word (a computer that lost its power, a cable pulled) is given up:
# by default after more than two hours, all that time holding that client's open transaction and
# the rows it changed, so that the other clerks' saves of the same customer or product are
# refused. This script's own drop-in for sysctl in folder $1 gives an idle silent link up after
# 60 s and 5 unanswered probes 10 s apart (110 s in all). Keep-alive counts only while nothing is
# on its way: where the server's answer was in flight as the link went silent, the server sends
# it again tcp_retries2 times, by default for a quarter of an hour; 8 tries end within two
# minutes. A value the system already has lower (the administrator's own) is kept as it is: the
# drop-in never raises one, for the whole machine. The drop-in is applied at once; the system
# reads it again at every start. The file is written whole (never through a link) and replaced on
# the next run; nothing else removes it. Prints "STEP keepalive OK|SKIP|FAIL". Only the system's
# own server gets it (a configuration folder of a test's own changes no system setting).
keep_alive_timing() {
  dropins="$1"
  if [ ! -d "$dropins" ] || [ -L "$dropins" ]; then
    echo "STEP keepalive SKIP $dropins 폴더가 없습니다"; return 0
  fi
  target="$dropins/60-quorvan-keepalive.conf"
  if [ -L "$target" ] || { [ -e "$target" ] && [ ! -f "$target" ]; }; then
    echo "STEP keepalive FAIL $target 일반 파일이 아니라 바꾸지 않았습니다"; return 1
  fi
  settings=""
  kept=""
  for wanted in tcp_keepalive_time=60 tcp_keepalive_intvl=10 tcp_keepalive_probes=5 \
                tcp_retries2=8; do
    key="net.ipv4.${wanted%%=*}"
    value=${wanted#*=}
    now=$(sysctl -n "$key" 2>/dev/null)
    case "$now" in
      ''|*[!0-9]*) ;;
      *) if [ "$now" -lt "$value" ]; then value=$now; kept="$kept${kept:+, }$key = $now"; fi ;;
    esac
    settings="$settings$key = $value
"
  done
  rm -f -- "$target.quorvan-new"
  if { printf '%s\n' \
      '# Written by QuorvanServerSetup: a client computer that went silent (power lost, cable' \
      '# pulled) is given up within two minutes, so that its open transaction ends on the' \
      '# Firebird server and no longer holds the other clerks off: when idle by keep-alive, when' \
      "# the server's answer was on its way by the number of times it is sent again. A value" \
      '# this computer already had lower is kept.' && printf '%s' "$settings"; } \
      > "$target.quorvan-new" &&
     chmod 644 -- "$target.quorvan-new" && mv -f -- "$target.quorvan-new" "$target"; then
    :
  else
    rm -f -- "$target.quorvan-new"
    echo "STEP keepalive FAIL $target 쓸 수 없습니다"; return 1
  fi
  if sysctl -q -p "$target" >/dev/null 2>&1; then
    echo "STEP keepalive OK${kept:+ 이미 더 짧게 설정된 값은 그대로 두었습니다: $kept}"
  else
    echo "STEP keepalive FAIL $target 설정을 적용하지 못했습니다 (다음 시작 때 적용됩니다)"; return 1
  fi
}
# --- end keepalive ---

# The steps in order; the first that fails stops the script, so that the server is never
# restarted on a configuration half made (its own "STEP <name> FAIL" line says which).
echo "STEP script OK"
replaced=""
install_conf conf "$conf_dir/firebird.conf" port "$port" || stop_part_way
install_conf alias "$conf_dir/databases.conf" alias "$alias_name" "$data_file" || stop_part_way
grant_access || stop_part_way

if command -v ufw >/dev/null 2>&1 && ufw status 2>/dev/null | grep -q "Status: active"; then
  if ufw allow "$port/tcp" >/dev/null; then
    ok firewall
  else
    fail firewall "ufw가 포트를 열지 못했습니다"; stop_part_way
  fi
else
  skip firewall "ufw를 쓰지 않습니다"
fi

restart_server() {
  if [ -n "$restart" ]; then "$restart"; else systemctl restart firebird3.0; fi
}

# After a failure at or after the restart: the configuration this run replaced is put back and the
# server started again on it, and the last line says whether it runs.
back_to_old_conf() {
  put_back_conf
  if restart_server >/dev/null 2>&1; then
    echo "SERVER OLD-CONF"
    exit 3
  fi
  echo "SERVER STOPPED"
  exit 4
}

if restart_server; then
  ok restart
else
  fail restart "서버를 새 설정으로 다시 시작하지 못했습니다"
  back_to_old_conf
fi

# The server already runs on the new configuration: without the account it is put back, and the
# server started again on the configuration it had.
make_db_user || back_to_old_conf
forget_undo
# Their outcome is reported as every step's; a failure of either leaves the server serving.
if [ "$conf_dir" = /etc/firebird/3.0 ]; then
  keep_alive_timing /etc/sysctl.d || true
  announce_server /etc/avahi/services "$port" || true
else
  skip keepalive "시스템의 서버가 아니라($conf_dir) 시스템 설정을 바꾸지 않았습니다"
  skip announce "시스템의 서버가 아니라($conf_dir) 알리지 않았습니다"
fi
