// "Change role": the admin-managed roles plus the member's current one; nothing is sent until another is chosen.
import { useState } from 'react';
import { Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle } from '@zentrova-one/ui';
import { humanizeError } from '../../../app/api';
import { useUpdateMemberRole } from '../../queries';
import { ADMIN_MANAGED_ROLE_CATEGORIES, roleLabel } from '../../lib/roles';
import type { Role } from '../../types';

export const CHANGE_ROLE_TEXT = {
  title: 'Change role',
  description: (name: string) => `Update ${name}'s organisation role.`,
  role: 'Role',
  save: 'Save role',
  saving: 'Saving…',
  cancel: 'Cancel',
  failed: "Couldn't update the role.",
};

export function ChangeMemberRoleDialog({ name, membershipId, currentRoleId, roles, onClose }: {
  name: string;
  membershipId: string;
  currentRoleId: string;
  roles: readonly Role[];
  onClose: () => void;
}) {
  const [roleId, setRoleId] = useState(currentRoleId);
  const [error, setError] = useState<string | null>(null);
  const update = useUpdateMemberRole();
  const offered = roles.filter((r) => r.id === currentRoleId || (ADMIN_MANAGED_ROLE_CATEGORIES.includes(r.roleCategory) && r.name.toLowerCase() !== 'owner'));
  const save = async () => {
    setError(null);
    try {
      await update.mutateAsync({ membershipId, roleId });
      onClose();
    } catch (e) {
      setError(humanizeError(e, CHANGE_ROLE_TEXT.failed));
    }
  };
  return (
    <Dialog open onOpenChange={(open) => !open && onClose()}>
      <DialogContent>
        <DialogHeader>
          <DialogTitle>{CHANGE_ROLE_TEXT.title}</DialogTitle>
          <DialogDescription>{CHANGE_ROLE_TEXT.description(name)}</DialogDescription>
        </DialogHeader>
        <label className="text-sm font-medium" htmlFor="member-role">
          {CHANGE_ROLE_TEXT.role}
        </label>
        <select id="member-role" className="h-9 rounded-md border border-border bg-surface px-2 text-sm" value={roleId} onChange={(e) => setRoleId(e.target.value)}>
          {offered.map((r) => (
            <option key={r.id} value={r.id}>
              {roleLabel(r.name)}
            </option>
          ))}
        </select>
        {error && (
          <p role="alert" className="text-sm text-error">
            {error}
          </p>
        )}
        <div className="flex justify-end gap-2">
          <Button variant="ghost" onClick={onClose}>
            {CHANGE_ROLE_TEXT.cancel}
          </Button>
          <Button disabled={roleId === currentRoleId || update.isPending} onClick={() => void save()}>
            {update.isPending ? CHANGE_ROLE_TEXT.saving : CHANGE_ROLE_TEXT.save}
          </Button>
        </div>
      </DialogContent>
    </Dialog>
  );
}
