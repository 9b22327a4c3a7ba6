// The directory's two invitations: a member (an account with a mailed temporary password) and an external collaborator (an invitation link).
import { useState } from 'react';
import { Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, Input, toast } from '@zentrova-one/ui';
import { humanizeError } from '../../../app/api';
import { useCreateInvitation, useInviteMember } from '../../queries';
import { roleLabel } from '../../lib/roles';
import type { DirectoryEmployee } from '../../lib/directory';
import type { Role, RoleCategory } from '../../types';

export type InviteKind = 'member' | 'external';

export const INVITE_DIALOG_TEXT = {
  memberTitle: 'Invite member',
  memberDescription: (org: string | null) => `Send an invitation to join ${org ?? 'this organisation'}.`,
  externalTitle: 'Invite external collaborator',
  externalDescription: (org: string | null) => `Invite a client or guest to ${org ?? 'this organisation'} with limited external access.`,
  employee: 'Employee',
  pickEmployee: 'Select an employee…',
  email: 'Email address',
  hint: "Pick an employee above, or enter an email for someone who isn't on the employee list yet.",
  role: 'Role',
  pickRole: 'Select a role',
  send: 'Send invitation',
  sending: 'Sending…',
  cancel: 'Cancel',
  sent: (email: string) => `Invitation sent to ${email}`,
  failed: "Couldn't update the member.",
};

const CATEGORIES: Record<InviteKind, readonly RoleCategory[]> = {
  member: ['administrative', 'managerial', 'member'],
  external: ['external', 'guest'],
};
const field = 'h-9 w-full rounded-md border border-border bg-surface px-2 text-sm text-text';
const emailOf = (e: DirectoryEmployee) => e.workEmail || e.personalEmail || '';

export function DirectoryInviteDialog({ kind, organisationName, roles, employees, onClose }: {
  kind: InviteKind;
  organisationName: string | null;
  roles: readonly Role[];
  employees: readonly DirectoryEmployee[];
  onClose: () => void;
}) {
  const [employeeId, setEmployeeId] = useState('');
  const [email, setEmail] = useState('');
  const [roleId, setRoleId] = useState('');
  const [error, setError] = useState<string | null>(null);
  const inviteMember = useInviteMember();
  const createInvitation = useCreateInvitation();
  const sending = inviteMember.isPending || createInvitation.isPending;
  const offered = roles.filter((r) => CATEGORIES[kind].includes(r.roleCategory) && r.name.toLowerCase() !== 'owner');
  const pickable = employees.filter((e) => e.status === 'active' && emailOf(e));
  const picked = pickable.find((e) => e.id === employeeId) ?? null;

  const send = async () => {
    setError(null);
    const address = email.trim();
    try {
      if (kind === 'member') {
        await inviteMember.mutateAsync({
          email: address,
          roleId,
          ...(picked?.firstName ? { firstName: picked.firstName } : {}),
          ...(picked?.lastName ? { lastName: picked.lastName } : {}),
        });
      } else {
        await createInvitation.mutateAsync({ email: address, roleId });
      }
      toast.success(INVITE_DIALOG_TEXT.sent(address));
      onClose();
    } catch (e) {
      setError(humanizeError(e, INVITE_DIALOG_TEXT.failed));
    }
  };

  return (
    <Dialog open onOpenChange={(open) => !open && onClose()}>
      <DialogContent>
        <DialogHeader>
          <DialogTitle>{kind === 'member' ? INVITE_DIALOG_TEXT.memberTitle : INVITE_DIALOG_TEXT.externalTitle}</DialogTitle>
          <DialogDescription>
            {kind === 'member' ? INVITE_DIALOG_TEXT.memberDescription(organisationName) : INVITE_DIALOG_TEXT.externalDescription(organisationName)}
          </DialogDescription>
        </DialogHeader>
        <div className="grid gap-3">
          {kind === 'member' && (
            <label className="grid gap-1 text-sm font-medium">
              {INVITE_DIALOG_TEXT.employee}
              <select
                className={field}
                value={employeeId}
                onChange={(e) => {
                  const chosen = pickable.find((x) => x.id === e.target.value);
                  setEmployeeId(e.target.value);
                  if (chosen) setEmail(emailOf(chosen));
                }}
              >
                <option value="">{INVITE_DIALOG_TEXT.pickEmployee}</option>
                {pickable.map((e) => (
                  <option key={e.id} value={e.id}>
                    {`${[e.firstName, e.lastName].filter(Boolean).join(' ')} (${emailOf(e)})`}
                  </option>
                ))}
              </select>
            </label>
          )}
          <label className="grid gap-1 text-sm font-medium">
            {INVITE_DIALOG_TEXT.email}
            <Input
              type="email"
              value={email}
              onChange={(e) => {
                setEmail(e.target.value);
                setEmployeeId('');
              }}
            />
          </label>
          {kind === 'member' && <p className="text-xs text-text-secondary">{INVITE_DIALOG_TEXT.hint}</p>}
          <label className="grid gap-1 text-sm font-medium">
            {INVITE_DIALOG_TEXT.role}
            <select className={field} value={roleId} onChange={(e) => setRoleId(e.target.value)}>
              <option value="">{INVITE_DIALOG_TEXT.pickRole}</option>
              {offered.map((r) => (
                <option key={r.id} value={r.id}>
                  {roleLabel(r.name)}
                </option>
              ))}
            </select>
          </label>
          {error && (
            <p role="alert" className="text-sm text-error">
              {error}
            </p>
          )}
          <div className="flex justify-end gap-2">
            <Button variant="ghost" onClick={onClose}>
              {INVITE_DIALOG_TEXT.cancel}
            </Button>
            <Button disabled={!email.trim() || !roleId || sending} onClick={() => void send()}>
              {sending ? INVITE_DIALOG_TEXT.sending : INVITE_DIALOG_TEXT.send}
            </Button>
          </div>
        </div>
      </DialogContent>
    </Dialog>
  );
}
