import { useEffect, useState } from 'react';
import { Button, toast, toastError } from '@zentrova-one/ui';
import { useMe, useUpdateProfile } from '../../query';
import { SETTINGS_TEXT } from '../lib/settings_texts';
import { Field, SectionFrame } from './section_frame';

const T = SETTINGS_TEXT.account;

/** The member's own name; the full profile page replaces this when it is built. */
export function AccountSection() {
  const me = useMe();
  const update = useUpdateProfile();
  const [firstName, setFirstName] = useState('');
  const [lastName, setLastName] = useState('');
  useEffect(() => {
    setFirstName(me.data?.firstName ?? '');
    setLastName(me.data?.lastName ?? '');
  }, [me.data?.firstName, me.data?.lastName]);
  return (
    <SectionFrame title={T.title}>
      <form
        className="flex max-w-md flex-col gap-3"
        onSubmit={(e) => {
          e.preventDefault();
          update.mutate({ firstName: firstName.trim(), lastName: lastName.trim() }, { onSuccess: () => toast.success(T.saved), onError: (err) => toastError(err, T.saveFailed) });
        }}
      >
        <Field label={T.email} value={me.data?.email ?? ''} readOnly onChange={() => {}} />
        <Field label={T.firstName} value={firstName} onChange={setFirstName} autoComplete="given-name" />
        <Field label={T.lastName} value={lastName} onChange={setLastName} autoComplete="family-name" />
        <Button type="submit" className="self-start" disabled={!me.data || update.isPending}>
          {T.save}
        </Button>
      </form>
    </SectionFrame>
  );
}
