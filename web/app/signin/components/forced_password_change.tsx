import { useState, type FormEvent } from 'react';
import { useQueryClient } from '@tanstack/react-query';
import { Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, toast } from '@zentrova-one/ui';
import { authCalls, friendlyAuthMessage, isApiError } from '../../api';
import type { User } from '../../api';
import { clearAccessToken } from '../../auth';
import { meKeys } from '../../query';
import { passwordChangeProblem, PASSWORD_CHANGE_MESSAGES as M, type PasswordChangeForm } from '../lib/password_change_checks';
import { sixDigits } from '../lib/sign_in_state';
import { PasswordField, TextField } from './password_field';

export const PASSWORD_CHANGE_TEXT = {
  title: 'Set a new password',
  description:
    'Your account was created with a temporary password — find it in your invite email, then choose a new password to continue.',
  temporary: 'Temporary password',
  showTemporary: 'Show temporary password',
  hideTemporary: 'Hide temporary password',
  next: 'New password',
  showNext: 'Show password',
  hideNext: 'Hide password',
  confirm: 'Confirm new password',
  showConfirm: 'Show confirm password',
  hideConfirm: 'Hide confirm password',
  code: 'Authenticator code',
  save: 'Save password',
  saving: 'Saving…',
};

const T = PASSWORD_CHANGE_TEXT;
const blank: PasswordChangeForm = { temporary: '', next: '', confirm: '', code: '' };

/**
 * Shown over everything while the member still signs in with a temporary
 * password; it cannot be dismissed.
 */
export function ForcedPasswordChange({ user }: { user: User }) {
  const client = useQueryClient();
  const [form, setForm] = useState(blank);
  const [shown, setShown] = useState({ temporary: false, next: false, confirm: false });
  const [busy, setBusy] = useState(false);
  const mfaEnabled = Boolean(user.mfaEnabled);
  const set = (patch: Partial<PasswordChangeForm>) => setForm((f) => ({ ...f, ...patch }));
  const flip = (key: keyof typeof shown) => () => setShown((s) => ({ ...s, [key]: !s[key] }));

  async function save(e: FormEvent) {
    e.preventDefault();
    if (busy) return;
    const problem = passwordChangeProblem(form, mfaEnabled);
    if (problem) {
      toast.error(problem);
      return;
    }
    setBusy(true);
    try {
      await authCalls.changePassword(form.temporary, form.next, mfaEnabled ? form.code.trim() : undefined);
    } catch (error) {
      const wrong = isApiError(error) && /current password is incorrect/i.test(error.rawMessage);
      toast.error(wrong ? M.temporaryWrong : friendlyAuthMessage(error, M.failed));
      setBusy(false);
      return;
    }
    let fresh: User | undefined;
    try {
      fresh = await authCalls.getMe();
    } catch {
      fresh = undefined;
    }
    if (!fresh || fresh.mustChangePassword) {
      toast.success(M.signInAgain);
      await clearAccessToken();
      return;
    }
    client.setQueryData(meKeys.me(), fresh);
    toast.success(M.signedIn);
  }

  return (
    <Dialog open>
      <DialogContent
        data-testid="forced-password-change"
        className="max-w-md"
        dismissible={false}
      >
        <DialogHeader>
          <DialogTitle>{T.title}</DialogTitle>
          <DialogDescription>{T.description}</DialogDescription>
        </DialogHeader>
        <form noValidate onSubmit={save} className="flex flex-col gap-4">
          <PasswordField label={T.temporary} value={form.temporary} onChange={(temporary) => set({ temporary })} shown={shown.temporary}
            onToggle={flip('temporary')} showLabel={T.showTemporary} hideLabel={T.hideTemporary} autoComplete="current-password" />
          <PasswordField label={T.next} value={form.next} onChange={(next) => set({ next })} shown={shown.next}
            onToggle={flip('next')} showLabel={T.showNext} hideLabel={T.hideNext} autoComplete="new-password" />
          <PasswordField label={T.confirm} value={form.confirm} onChange={(confirm) => set({ confirm })} shown={shown.confirm}
            onToggle={flip('confirm')} showLabel={T.showConfirm} hideLabel={T.hideConfirm} autoComplete="new-password" />
          {mfaEnabled && (
            <TextField label={T.code} value={form.code} inputMode="numeric" autoComplete="one-time-code"
              onChange={(v) => set({ code: sixDigits(v) })} className="h-10 font-mono tracking-[0.3em]" />
          )}
          <Button type="submit" disabled={busy} className="mt-1 h-10">
            {busy ? T.saving : T.save}
          </Button>
        </form>
      </DialogContent>
    </Dialog>
  );
}
