#!/usr/bin/env bash
# The hosted CI's workflow check (tests/workflow/check_workflow.py): it
# passes the repository's workflow, and bites on copies of it with one
# fault planted each: actionlint on an unknown runner label, the check
# against docs/testing.md on a run-tests.cmd with another argument than
# its own, one outside a Command Prompt, one on a matrix that holds a
# runner that is not Windows, one whose failure would not fail the job
# (the job's or the step's continue-on-error) and one whose report is not
# uploaded when the suite failed, the limits check on a workflow or a job
# that may write or a job with no time limit, the Debians' check on a
# matrix without Debian 13 (or with another in its place), containers
# that do not run scripts/test, and a Windows job fed a package no run
# uploads; without
# the linter installed it fails rather than pass unlinted. The linter's
# lockfile names no registry.
set -u
source "$(dirname "$0")/../lib/check.sh"
check_workflow=$1 lint_js=$2 modules=$3 workflow=$4 testing_doc=$5
lockfile=$6

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
show_failure() { cat "$work/out"; }

checked() {  # WORKFLOW [NODE_MODULES]
  python3 "$check_workflow" "$lint_js" "${2:-$modules}" "$1" "$testing_doc" \
    </dev/null >"$work/out" 2>&1
}
passes() { checked "$@"; }
fails() { ! checked "$@"; }
said() { grep -qF -- "$1" "$work/out"; }

# A copy of the workflow with FROM, which must be in it once, made TO
# ({NL} in either: a new line).
planted() {  # FROM TO
  python3 - "$workflow" "$work/planted.yml" "$1" "$2" <<'PLANT'
import sys
source, target, old, new = sys.argv[1:]
old, new = (part.replace("{NL}", "\n") for part in (old, new))
text = open(source).read()
if text.count(old) != 1:
    sys.exit(f"the workflow holds {old!r} {text.count(old)} times, not once")
open(target, "w").write(text.replace(old, new))
PLANT
}

check "the workflow passes" passes "$workflow"
check "linted by actionlint" said "actionlint: ok"
check "and its command is docs/testing.md's" said "the command docs/testing.md gives: ok"
check "and its jobs' limits hold" said "the jobs' limits: ok"
check "and it tests on each Debian" said "the Debians: ok"

# Each planted fault: what is replaced, by what, which check fails and
# what it says; actionlint passes whatever else fails.
while IFS='|' read -r name from to part says; do
  if ! planted "$from" "$to" >"$work/out" 2>&1; then
    check "$name: planted" false
    continue
  fi
  check "$name: fails" fails "$work/planted.yml"
  check "$name: $part fails" said "$part: FAILED"
  check "$name: says why" said "$says"
  [ "$part" = actionlint ] ||
    check "$name: actionlint passes" said "actionlint: ok"
done <<'FAULTS'
an unknown runner label|windows-2022, windows-2025|windows-2022, windows-2099|actionlint|label "windows-2099" is unknown
another argument than docs/testing.md's|run-tests.cmd --disposable|run-tests.cmd --keep|the command docs/testing.md gives|where docs/testing.md tells a Windows user to run
no argument, where docs/testing.md's has one|run-tests.cmd --disposable|run-tests.cmd|the command docs/testing.md gives|where docs/testing.md tells a Windows user to run
another folder than docs/testing.md's|cd /d C:\netmend-tests|cd /d C:\tests|the command docs/testing.md gives|where docs/testing.md tells a Windows user to run
PowerShell for the Command Prompt|shell: cmd|shell: pwsh|the command docs/testing.md gives|not in a Command Prompt
a runner that is not Windows in the matrix|windows-2022, windows-2025|windows-2022, ubuntu-24.04|the command docs/testing.md gives|not on a Windows runner
a failing suite that fails no step|        shell: cmd|        shell: cmd{NL}        continue-on-error: true|the command docs/testing.md gives|would not fail the job
the report not uploaded when the suite failed|        if: always(){NL}        with:{NL}          name: report-|        with:{NL}          name: report-|the command docs/testing.md gives|the report is not uploaded when the suite failed
a workflow that may write|{NL}permissions:{NL}  contents: read{NL}|{NL}permissions:{NL}  contents: write{NL}|the jobs' limits|the workflow's permissions are not
a failing suite that fails no job|    timeout-minutes: 45|    timeout-minutes: 45{NL}    continue-on-error: true|the command docs/testing.md gives|would not fail the job
a job that may write|    needs: build|    needs: build{NL}    permissions:{NL}      contents: write|the jobs' limits|job 'windows' may write
a job with no time limit|    timeout-minutes: 90{NL}||the jobs' limits|job 'build' has no time limit
Debian 12 alone|debian: ["12", "13"]|debian: ["12"]|the Debians|no job runs scripts/test on debian:13
one Debian for the other|debian: ["12", "13"]|debian: ["12", "14"]|the Debians|no job runs scripts/test on debian:13
no scripts/test in the containers|run: scripts/test </dev/null|run: make|the Debians|no job runs scripts/test on debian:12
a package that no run uploads|name: test-package-debian12|name: test-package-debian11|the Debians|downloads 'test-package-debian11', which no run of scripts/test uploads
FAULTS

mkdir "$work/no_modules"
check "without the linter installed it fails" \
  fails "$workflow" "$work/no_modules"
check "and says it did not run" said "actionlint did not run"

show_failure() { grep -n -E '"resolved"|registry' "$lockfile"; }
check "the linter's lockfile names no registry" \
  bash -c '! grep -q -E "\"resolved\"|registry" "$1"' _ "$lockfile"
checks_done
