#!/usr/bin/env python3
"""Checks the hosted CI's workflow, with no network.

    check_workflow.py LINT_JS NODE_MODULES WORKFLOW TESTING_DOC

Three checks, all always run: actionlint (its WebAssembly build, through
LINT_JS) over WORKFLOW; the command that a Windows job runs the test
package with, which must be the one TESTING_DOC (docs/testing.md) tells a
Windows user to run in "The end-to-end suite on a Windows computer": its
lines, with the package started as it says a computer that may lose its hosts file
starts it (`run-tests.cmd --disposable`), in a Command Prompt, on a Windows
runner, failing the job when the suite fails, and followed by an upload
of the report that runs whether the suite passed or failed; the jobs'
limits: the repository only to read, and a time limit each; and the
Debians: a job runs scripts/test in a container of each Debian the
project builds on (DEBIANS), and what a Windows job downloads is what one
of its runs uploads. Exit status 0 only when all pass.
"""
import re
import subprocess
import sys

import yaml

SECTION = "The end-to-end suite on a Windows computer"
DEBIANS = {"debian:12", "debian:13"}
PACKAGE = "run-tests.cmd"
REPORT = "report.xml"


def lint(lint_js, modules, workflow):
    try:
        run = subprocess.run(["node", lint_js, modules, workflow],
                             capture_output=True, text=True,
                             stdin=subprocess.DEVNULL, timeout=120)
    except OSError as e:
        return [f"actionlint could not start: {e}"]
    if run.returncode == 0:
        return []
    problems = run.stdout.splitlines() + run.stderr.splitlines()
    if run.returncode != 1 or not problems:
        problems.append(f"actionlint did not run (status {run.returncode});"
                        " scripts/test installs it into build/lint")
    return problems


def doc_command(doc):
    """The lines docs/testing.md gives a Windows user, started as
    disposable."""
    text = open(doc, encoding="utf-8").read()
    match = re.search(r"^#+ " + re.escape(SECTION) + r"\n(.*?)(?=^#)",
                      text + "\n#", re.S | re.M)
    if not match:
        sys.exit(f"{doc}: no section '{SECTION}'")
    section = match.group(1)
    block = re.search(r"(?:^    \S.*\n)+", section, re.M)
    lines = block.group(0).split("\n")[:-1] if block else []
    lines = [line.strip() for line in lines]
    forms = set(re.findall(r"`(" + re.escape(PACKAGE) + r" --[^`]+)`",
                           section))
    if PACKAGE not in lines or len(forms) != 1:
        sys.exit(f"{doc}: '{SECTION}' gives no command block with"
                 f" {PACKAGE} and one `{PACKAGE} --...` form")
    return [forms.pop() if line == PACKAGE else line for line in lines]


def windows_runner(job):
    runs_on = job.get("runs-on")
    matrix = (job.get("strategy") or {}).get("matrix") or {}
    if isinstance(runs_on, str):
        m = re.fullmatch(r"\$\{\{\s*matrix\.(\w+)\s*\}\}", runs_on)
        labels = matrix.get(m.group(1)) if m else [runs_on]
    else:
        labels = runs_on
    return (isinstance(labels, list) and labels and
            all(isinstance(label, str) and label.startswith("windows-")
                for label in labels))


def report_uploaded(steps, run_step):
    """Whether a step after |run_step| uploads the report whatever the
    suite's result: a step that runs after a failed one only when its
    condition says so."""
    after = steps[steps.index(run_step) + 1:]
    for step in after:
        uses = step.get("uses") or ""
        path = str((step.get("with") or {}).get("path", ""))
        condition = str(step.get("if", ""))
        if (uses.startswith("actions/upload-artifact@") and REPORT in path
                and re.search(r"\balways\(\)|!\s*cancelled\(\)",
                              condition)):
            return True
    return False


def load(workflow):
    return yaml.safe_load(open(workflow, encoding="utf-8")) or {}


def limit_problems(workflow):
    document = load(workflow)
    problems = []
    if document.get("permissions") != {"contents": "read"}:
        problems.append("the workflow's permissions are not"
                        " 'contents: read' alone")
    for name, job in (document.get("jobs") or {}).items():
        granted = job.get("permissions", {})
        if not isinstance(granted, dict) or any(
                level not in ("read", "none") for level in granted.values()):
            problems.append(f"job '{name}' may write: {granted}")
        if not isinstance(job.get("timeout-minutes"), int):
            problems.append(f"job '{name}' has no time limit"
                            " (timeout-minutes)")
    return problems


def command_problems(workflow, expected):
    jobs = load(workflow).get("jobs") or {}
    found = []
    problems = []
    for name, job in jobs.items():
        for step in job.get("steps") or []:
            run = step.get("run")
            if not isinstance(run, str) or PACKAGE not in run:
                continue
            found.append(name)
            lines = [line.strip() for line in run.splitlines() if line.strip()]
            where = f"job '{name}', step '{step.get('name', '?')}'"
            if lines != expected:
                problems.append(
                    f"{where} runs\n    " + "\n    ".join(lines) +
                    "\n  where docs/testing.md tells a Windows user to run\n    " +
                    "\n    ".join(expected))
            if step.get("shell") != "cmd":
                problems.append(f"{where}: not in a Command Prompt"
                                " (shell: cmd), as docs/testing.md says")
            if not windows_runner(job):
                problems.append(f"{where}: not on a Windows runner")
            if job.get("continue-on-error") or step.get("continue-on-error"):
                problems.append(f"{where}: a failing suite would not fail"
                                " the job (continue-on-error)")
            if not report_uploaded(job["steps"], step):
                problems.append(f"{where}: the report is not uploaded"
                                " when the suite failed (an upload of"
                                f" {REPORT} after it, if: always())")
    if not found:
        problems.append(f"no job runs {PACKAGE}")
    return problems


def expanded(text, job):
    """TEXT for each run of JOB's matrix: ${{ matrix.X }} replaced by each
    of X's values (a text without one stands for itself)."""
    matrix = (job.get("strategy") or {}).get("matrix") or {}
    names = re.findall(r"\$\{\{\s*matrix\.(\w+)\s*\}\}", text)
    if not names:
        return {text}
    texts = set()
    for value in matrix.get(names[0]) or []:
        texts |= expanded(
            re.sub(r"\$\{\{\s*matrix\." + names[0] + r"\s*\}\}",
                   str(value), text), job)
    return texts


def debian_problems(workflow):
    jobs = load(workflow).get("jobs") or {}
    problems = []
    tested, uploaded = set(), set()
    for job in jobs.values():
        image = (job.get("container") or {})
        image = image.get("image") if isinstance(image, dict) else image
        if not isinstance(image, str) or not any(
                isinstance(step.get("run"), str) and
                re.search(r"(^|\s)scripts/test(\s|$)", step["run"])
                for step in job.get("steps") or []):
            continue
        tested |= expanded(image, job)
        for step in job.get("steps") or []:
            if str(step.get("uses", "")).startswith("actions/upload-artifact"):
                uploaded |= expanded(str((step.get("with") or {}).get("name")),
                                     job)
    for debian in sorted(DEBIANS - tested):
        problems.append(f"no job runs scripts/test on {debian}")
    for name, job in jobs.items():
        if not windows_runner(job):
            continue
        for step in job.get("steps") or []:
            if not str(step.get("uses", "")).startswith(
                    "actions/download-artifact"):
                continue
            wanted = str((step.get("with") or {}).get("name"))
            if wanted not in uploaded:
                problems.append(f"job '{name}' downloads '{wanted}', which"
                                " no run of scripts/test uploads")
    return problems


def main():
    lint_js, modules, workflow, doc = sys.argv[1:5]
    failed = False
    for what, problems in (
            ("actionlint", lint(lint_js, modules, workflow)),
            ("the command docs/testing.md gives",
             command_problems(workflow, doc_command(doc))),
            ("the jobs' limits", limit_problems(workflow)),
            ("the Debians", debian_problems(workflow))):
        print(f"{what}: {'FAILED' if problems else 'ok'}")
        for problem in problems:
            print(f"  {problem}")
        failed = failed or bool(problems)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
