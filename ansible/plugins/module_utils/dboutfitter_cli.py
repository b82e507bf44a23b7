# Runs dboutfitter-cli for the modules of this collection and reads its JSON lines.
from __future__ import absolute_import, division, print_function

__metaclass__ = type

import json
import os

CLI_OPTIONS = dict(
    cli=dict(type="str", default="dboutfitter-cli"),
    notes_ini=dict(type="path"),
)


def run_cli(module, words):
    """Runs the program with words. Returns (exit status, the JSON documents it printed one a
    line, its error lines without the program's prefix). A usage error (status 2) ends the
    module: it is a fault of the task, not of a target."""
    cli = module.params["cli"]
    if os.sep not in cli:
        cli = module.get_bin_path(cli, required=True)
    environment = {}
    if module.params["notes_ini"]:
        environment["NOTES_INI"] = module.params["notes_ini"]
    rc, out, err = module.run_command([cli] + words, environ_update=environment)
    errors = [line[len("dboutfitter-cli: "):] if line.startswith("dboutfitter-cli: ") else line
              for line in err.splitlines() if line.strip()]
    if rc == 2:
        module.fail_json(msg="dboutfitter-cli refused the task: " + "; ".join(errors), rc=rc)
    documents = []
    for line in out.splitlines():
        if line.startswith("{"):
            try:
                documents.append(json.loads(line))
            except ValueError:
                module.fail_json(msg="dboutfitter-cli printed a line that is no JSON: " + line)
    return rc, documents, errors


def run_option_words(params):
    """The run options plan and apply share, from the module's parameters."""
    words = []
    if params["forms"]:
        words += ["--forms", ",".join(params["forms"])]
    if params["settings"]:
        words += ["--settings", params["settings"]]
    for switch in ("keep_existing", "skip_script", "force"):
        if params[switch]:
            words.append("--" + switch.replace("_", "-"))
    return words
