# The options every module of the collection shares: which dboutfitter-cli runs, and on which
# workstation.
from __future__ import absolute_import, division, print_function

__metaclass__ = type


class ModuleDocFragment(object):
    DOCUMENTATION = r"""
options:
  cli:
    description: The program, by name on the PATH or by path.
    type: str
    default: dboutfitter-cli
  notes_ini:
    description: The workstation file (NOTES_INI) of the host.
    type: path
"""
