import { useState } from 'react';
import { Button, toast, toastError } from '@zentrova-one/ui';
import { useChangePassword } from '../../query';
import { SETTINGS_TEXT } from '../lib/settings_texts';
import { Field } from './section_frame';

const T = SETTINGS_TEXT.privacy;
export const MIN_PASSWORD_LENGTH = 12;

export function PasswordForm({ mfaEnabled }: { mfaEnabled: boolean }) {
  const [current, setCurrent] = useState('');
  const [next, setNext] = useState('');
  const [code, setCode] = useState('');
  const change = useChangePassword();
  const ready = current !== '' && next.length >= MIN_PASSWORD_LENGTH && (!mfaEnabled || code.trim() !== '') && !change.isPending;
  const submit = () =>
    change.mutate(
      { currentPassword: current, newPassword: next, mfaCode: mfaEnabled ? code.trim() : undefined },
      {
        onSuccess: () => {
          setCurrent('');
          setNext('');
          setCode('');
          toast.success(T.changed);
        },
        onError: (e) => toastError(e, T.changeFailed),
      },
    );
  return (
    <form
      className="flex max-w-md flex-col gap-3"
      onSubmit={(e) => {
        e.preventDefault();
        if (ready) submit();
      }}
    >
      <Field label={T.currentPassword} type="password" autoComplete="current-password" value={current} onChange={setCurrent} />
      <Field label={T.newPassword} type="password" autoComplete="new-password" value={next} onChange={setNext} />
      {mfaEnabled && <Field label={T.code} value={code} onChange={setCode} autoComplete="one-time-code" />}
      <Button type="submit" className="self-start" disabled={!ready}>
        {T.change}
      </Button>
    </form>
  );
}
