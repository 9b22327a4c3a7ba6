// The roles card: every role by group, with edit and delete on custom roles of the admin-managed categories.
import { useState } from 'react';
import { Pencil, Plus, Trash2 } from 'lucide-react';
import { Badge, Button, Card, Skeleton, toast } from '@zentrova-one/ui';
import { useConfirm } from '@zentrova-one/kit';
import { humanizeError } from '../../../app/api';
import { useRoles } from '../../../app/members';
import { useDeleteRole } from '../../queries';
import { canEditRole, groupRoles, isRestrictedRole, roleSummary, roleTitle } from '../../lib/role_editor';
import type { Role } from '../../types';
import { RoleEditorDialog } from './role_editor_dialog';

export const ROLES_CARD_TEXT = {
  title: 'Roles',
  new: 'New',
  empty: 'No roles',
  restrictedNote: 'Employee and member access is managed through the appropriate onboarding workflow, not through administrative role creation.',
  default: 'Default',
  system: 'System',
  edit: (name: string) => `Edit ${name}`,
  remove: (name: string) => `Delete ${name}`,
  deleteQuestion: (name: string) => `Delete the "${name}" role? This cannot be undone.`,
  deleteFailed: "Couldn't delete the role.",
};

export function RolesCard() {
  const roles = useRoles();
  const remove = useDeleteRole();
  const { confirm, dialog } = useConfirm();
  // undefined: closed; null: a new role.
  const [editing, setEditing] = useState<Role | null | undefined>(undefined);
  const list = roles.data ?? [];

  const del = async (role: Role) => {
    if (!(await confirm({ message: ROLES_CARD_TEXT.deleteQuestion(role.name) }))) return;
    try {
      await remove.mutateAsync(role.id);
    } catch (e) {
      toast.error(humanizeError(e, ROLES_CARD_TEXT.deleteFailed));
    }
  };

  return (
    <Card className="p-4">
      <header className="mb-3 flex items-center justify-between">
        <h2 className="text-base font-semibold">
          {ROLES_CARD_TEXT.title} <Badge variant="secondary">{list.length}</Badge>
        </h2>
        <Button size="sm" onClick={() => setEditing(null)}>
          <Plus aria-hidden />
          {ROLES_CARD_TEXT.new}
        </Button>
      </header>
      {roles.isPending ? (
        <div className="grid gap-2">
          {[0, 1, 2].map((i) => (
            <Skeleton key={i} className="h-10" />
          ))}
        </div>
      ) : list.length === 0 ? (
        <p className="text-sm text-text-secondary">{ROLES_CARD_TEXT.empty}</p>
      ) : (
        groupRoles(list).map((group) => (
          <section key={group.id} aria-label={group.title} className="mb-3">
            <h3 className="text-sm font-semibold text-text-secondary">{group.title}</h3>
            {group.id === 'restricted' && <p className="text-xs text-text-muted">{ROLES_CARD_TEXT.restrictedNote}</p>}
            <ul>
              {group.roles.map((role) => (
                <li key={role.id} className="flex items-center justify-between gap-2 border-b border-border py-2 last:border-0">
                  <div className="min-w-0">
                    <div className="flex flex-wrap items-center gap-1 text-sm font-medium">
                      {roleTitle(role.name)}
                      {role.isDefault && <Badge variant="secondary">{ROLES_CARD_TEXT.default}</Badge>}
                      {role.isSystem && <Badge variant="secondary">{ROLES_CARD_TEXT.system}</Badge>}
                      {isRestrictedRole(role) && <Badge variant="warning">{role.roleCategory}</Badge>}
                    </div>
                    <div className="text-xs text-text-secondary">{roleSummary(role)}</div>
                  </div>
                  {canEditRole(role) && (
                    <div className="flex gap-1">
                      <Button size="icon" variant="ghost" aria-label={ROLES_CARD_TEXT.edit(role.name)} onClick={() => setEditing(role)}>
                        <Pencil aria-hidden />
                      </Button>
                      <Button size="icon" variant="ghost" aria-label={ROLES_CARD_TEXT.remove(role.name)} disabled={remove.isPending} onClick={() => void del(role)}>
                        <Trash2 aria-hidden />
                      </Button>
                    </div>
                  )}
                </li>
              ))}
            </ul>
          </section>
        ))
      )}
      {editing !== undefined && <RoleEditorDialog role={editing} onClose={() => setEditing(undefined)} />}
      {dialog}
    </Card>
  );
}
