// The invitation of an employee to a login: the address, prefilled from the record.
import { useState } from 'react';
import { Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, Input, toast } from '@zentrova-one/ui';
import { useInviteEmployee } from '../../queries';
import type { Employee } from '../../types';
import { fullNameOf } from './fields';

export const INVITE_TEXT = {
  title: (name: string) => `Invite ${name || 'employee'}`,
  description: 'They get an e-mail with the sign-in address and a temporary password (copied to their personal e-mail when one is on file), and must set a new password at first sign-in.',
  email: 'Email',
  placeholder: 'name@company.com',
  send: 'Send invite',
  sending: 'Sending…',
  sent: (email: string) => `Invitation sent to ${email}`,
  failed: "Couldn't send the invite.",
  cancel: 'Cancel',
};

export function InviteDialog({ employee, onClose }: { employee: Employee; onClose: () => void }) {
  const [email, setEmail] = useState(employee.workEmail || employee.personalEmail || '');
  const [failed, setFailed] = useState(false);
  const invite = useInviteEmployee();
  const send = async () => {
    setFailed(false);
    const address = email.trim();
    try {
      await invite.mutateAsync({ id: employee.id, email: address });
      toast.success(INVITE_TEXT.sent(address));
      onClose();
    } catch {
      setFailed(true);
    }
  };
  return (
    <Dialog open onOpenChange={(open) => !open && onClose()}>
      <DialogContent>
        <DialogHeader>
          <DialogTitle>{INVITE_TEXT.title(fullNameOf(employee))}</DialogTitle>
          <DialogDescription>{INVITE_TEXT.description}</DialogDescription>
        </DialogHeader>
        <label className="text-sm font-medium" htmlFor="invite-email">
          {INVITE_TEXT.email}
        </label>
        <Input id="invite-email" type="email" value={email} placeholder={INVITE_TEXT.placeholder} onChange={(e) => setEmail(e.target.value)} />
        {failed && (
          <p role="alert" className="text-sm text-error">
            {INVITE_TEXT.failed}
          </p>
        )}
        <div className="flex justify-end gap-2">
          <Button variant="ghost" onClick={onClose}>
            {INVITE_TEXT.cancel}
          </Button>
          <Button disabled={!email.trim() || invite.isPending} onClick={() => void send()}>
            {invite.isPending ? INVITE_TEXT.sending : INVITE_TEXT.send}
          </Button>
        </div>
      </DialogContent>
    </Dialog>
  );
}
