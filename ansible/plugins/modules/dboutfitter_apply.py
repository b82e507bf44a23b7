# Outfits Notes databases with the Tavo design through dboutfitter-cli.
from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r"""
module: dboutfitter_apply
short_description: Outfit Notes databases with the Tavo design
description:
  - Runs C(dboutfitter-cli apply --json) on the host. Each target is planned, backed up and
    outfitted; a target that is up to date already is left alone and reported unchanged.
  - In check mode runs C(dboutfitter-cli plan --json) instead and reports what would change.
  - In diff mode shows, per target, the verdict on each design element, the database script's
    diff, the forms and the settings profile.
options:
  template:
    description: The template, as dboutfitter-cli names databases (C(tavo.ntf), C(SERVER!!PATH)).
    type: str
    required: true
  targets:
    description: Databases, folders or C(@FILE) lists, as dboutfitter-cli takes them.
    type: list
    elements: str
    required: true
  forms:
    description: Forms that receive the client subform; C([all]) for every form. None by default.
    type: list
    elements: str
    default: []
  settings:
    description: The settings file with the profile's ten items.
    type: path
  keep_existing:
    description: Keep the design elements the target holds already.
    type: bool
    default: false
  skip_script:
    description: Leave the database script alone.
    type: bool
    default: false
  force:
    description: Run every step even on a target that is up to date.
    type: bool
    default: false
  backup_dir:
    description: Where the run folder with the backups and the report is made.
    type: path
  jobs:
    description: Targets outfitted side by side.
    type: int
    default: 1
extends_documentation_fragment:
  - outfitter.dboutfitter.cli
"""

EXAMPLES = r"""
- name: Outfit the order databases
  outfitter.dboutfitter.dboutfitter_apply:
    template: tavo.ntf
    targets: [apps]
    forms: [all]
    settings: /etc/dboutfitter/tavo-settings.txt
    backup_dir: /var/backups/dboutfitter
"""

RETURN = r"""
targets:
  description: One entry per target, the run report's line (apply) or the plan (check mode).
  returned: always
  type: list
  elements: dict
backups:
  description: The backup files this run wrote.
  returned: always
  type: list
  elements: str
run_folder:
  description: The run folder holding the backups, or null when no target needed one.
  returned: always
  type: str
"""

import os

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.outfitter.dboutfitter.plugins.module_utils.dboutfitter_cli import (
    CLI_OPTIONS,
    run_cli,
    run_option_words,
)


def plan_text(plan):
    """One target's plan as the diff shows it."""
    lines = ["%s \"%s\"" % (plan["target"], plan["title"])]
    for element in plan["elements"]:
        lines.append("  %s '%s': %s" % (element["kind"], element["name"], element["action"]))
    lines.append("  database script: " + plan["script"]["action"])
    if plan["script"].get("diff"):
        lines.append(plan["script"]["diff"].rstrip("\n"))
    for form in plan["forms"]:
        lines.append("  form '%s': %s" % (form["name"], form["action"]))
    if plan["profile"]:
        lines.append("  settings profile: " + plan["profile"]["action"])
    return "\n".join(lines) + "\n"


def main():
    module = AnsibleModule(
        argument_spec=dict(
            template=dict(type="str", required=True),
            targets=dict(type="list", elements="str", required=True),
            forms=dict(type="list", elements="str", default=[]),
            settings=dict(type="path"),
            keep_existing=dict(type="bool", default=False),
            skip_script=dict(type="bool", default=False),
            force=dict(type="bool", default=False),
            backup_dir=dict(type="path"),
            jobs=dict(type="int", default=1),
            **CLI_OPTIONS
        ),
        supports_check_mode=True,
    )
    params = module.params
    words = [params["template"]] + params["targets"] + run_option_words(params)

    result = dict(changed=False, targets=[], backups=[], run_folder=None)
    if module.check_mode or module._diff:
        rc, plans, errors = run_cli(module, ["plan", "--json"] + words)
        refused = ["%s: %s" % (plan["target"], "; ".join(plan["problems"]))
                   for plan in plans if not plan["mayApply"]]
        if module._diff:
            result["diff"] = dict(prepared="".join(plan_text(plan) for plan in plans))
        if module.check_mode:
            result["targets"] = plans
            result["changed"] = any(plan["changes"] or params["force"] for plan in plans)
            if rc != 0 or refused:
                module.fail_json(msg="; ".join(errors or refused), **result)
            module.exit_json(**result)

    apply_words = ["apply", "--json", "--jobs", str(params["jobs"])]
    if params["backup_dir"]:
        apply_words += ["--backup-dir", params["backup_dir"]]
    rc, reports, errors = run_cli(module, apply_words + words)
    result["targets"] = reports
    result["changed"] = any(report.get("changed", True) for report in reports)
    result["backups"] = [report["backup"] for report in reports if report.get("backup")]
    if result["backups"]:
        result["run_folder"] = os.path.dirname(result["backups"][0])
    if rc != 0:
        # Every failure names its target; other targets of the run finished.
        module.fail_json(msg="; ".join(errors) or "dboutfitter-cli apply failed", **result)
    module.exit_json(**result)


if __name__ == "__main__":
    main()
