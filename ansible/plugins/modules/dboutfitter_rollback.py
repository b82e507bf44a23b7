# Puts outfitted Notes databases back from their backups through dboutfitter-cli.
from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r"""
module: dboutfitter_rollback
short_description: Put Notes databases back as they were before a run
description:
  - Runs C(dboutfitter-cli rollback --json) for one backup file, or for every backup of a run
    folder (the C(run_folder) that dboutfitter_apply returns). A backup rolled back already is
    left alone, so the task can run again. A target that changed since the run is refused
    by the program and named in the failure; the other backups are still rolled back.
options:
  run:
    description: A run folder; every backup in it is rolled back.
    type: path
  backup:
    description: One backup file.
    type: path
extends_documentation_fragment:
  - outfitter.dboutfitter.cli
"""

EXAMPLES = r"""
- name: Undo the run
  outfitter.dboutfitter.dboutfitter_rollback:
    run: "{{ outfit.run_folder }}"
  when: outfit.run_folder
"""

RETURN = r"""
rolled_back:
  description: The targets put back.
  returned: always
  type: list
  elements: str
"""

import glob
import os

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.outfitter.dboutfitter.plugins.module_utils.dboutfitter_cli import (
    CLI_OPTIONS,
    run_cli,
)


def read_fields(line):
    """The fields of one line of a backup file: each its byte length, ':' and the bytes."""
    fields = []
    position = 0
    while position < len(line):
        colon = line.index(b":", position)
        length = int(line[position:colon])
        fields.append(line[colon + 1:colon + 1 + length])
        position = colon + 2 + length
    return fields


def run_state(backup):
    """The state the backup's run line records (started, complete, failed, rolled-back)."""
    with open(backup, "rb") as handle:
        for line in handle:
            fields = read_fields(line.rstrip(b"\n"))
            if fields and fields[0] == b"run":
                return fields[-1].decode()
    return None


def main():
    module = AnsibleModule(
        argument_spec=dict(run=dict(type="path"), backup=dict(type="path"), **CLI_OPTIONS),
        mutually_exclusive=[("run", "backup")],
        required_one_of=[("run", "backup")],
        supports_check_mode=True,
    )
    if module.params["run"]:
        if not os.path.isdir(module.params["run"]):
            module.fail_json(msg="no run folder at " + module.params["run"])
        backups = sorted(glob.glob(os.path.join(module.params["run"], "*.backup")))
    else:
        backups = [module.params["backup"]]

    rolled_back, failures = [], []
    for backup in backups:
        try:
            if run_state(backup) == "rolled-back":
                continue
        except (IOError, OSError, ValueError):
            pass  # the program names what is wrong with the file
        if module.check_mode:
            rolled_back.append(backup)
            continue
        rc, reports, errors = run_cli(module, ["rollback", "--json", backup])
        if rc == 0:
            rolled_back.extend(report["target"] for report in reports)
        else:
            failures.extend(errors or ["%s: rollback failed" % backup])
    result = dict(changed=bool(rolled_back), rolled_back=rolled_back)
    if failures:
        module.fail_json(msg="; ".join(failures), **result)
    module.exit_json(**result)


if __name__ == "__main__":
    main()
