# Facts on the Tavo design of Notes databases, from dboutfitter-cli status.
from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r"""
module: dboutfitter_status
short_description: Facts on the Tavo design of Notes databases
description:
  - Runs C(dboutfitter-cli status --json) and sets the fact C(dboutfitter_status), a
    dictionary by target of whether it is outfitted (yes, partly, no), the template builds its
    elements carry, whether its database script is patched, the forms holding the client
    subform and its newest backup with its state. Changes nothing.
options:
  targets:
    description: Databases, folders or C(@FILE) lists, as dboutfitter-cli takes them.
    type: list
    elements: str
    required: true
  backup_dir:
    description: Where the newest backup of each target is looked for.
    type: path
extends_documentation_fragment:
  - outfitter.dboutfitter.cli
"""

EXAMPLES = r"""
- name: Read what the order databases carry
  outfitter.dboutfitter.dboutfitter_status:
    targets: [apps]
- ansible.builtin.debug:
    msg: "{{ dboutfitter_status['apps/orders.nsf'].outfitted }}"
"""

RETURN = r"""
ansible_facts:
  description: C(dboutfitter_status), by target label.
  returned: always
  type: dict
"""

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.outfitter.dboutfitter.plugins.module_utils.dboutfitter_cli import (
    CLI_OPTIONS,
    run_cli,
)


def main():
    module = AnsibleModule(
        argument_spec=dict(
            targets=dict(type="list", elements="str", required=True),
            backup_dir=dict(type="path"),
            **CLI_OPTIONS
        ),
        supports_check_mode=True,
    )
    words = ["status", "--json"] + module.params["targets"]
    if module.params["backup_dir"]:
        words += ["--backup-dir", module.params["backup_dir"]]
    rc, statuses, errors = run_cli(module, words)
    facts = dict(dboutfitter_status=dict((status["target"], status) for status in statuses))
    if rc != 0:
        module.fail_json(msg="; ".join(errors), ansible_facts=facts)
    module.exit_json(changed=False, ansible_facts=facts)


if __name__ == "__main__":
    main()
