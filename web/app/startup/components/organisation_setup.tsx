import { Suspense, useState, type FormEvent, type KeyboardEvent } from 'react';
import { Building2, UserPlus } from 'lucide-react';
import { Button, Input } from '@zentrova-one/ui';
import { isApiError, humanizeError } from '../../api';
import type { Organisation, User } from '../../api';
import { getUserDisplayName } from '../../lib';
import { useAcceptInvitation, useCreateOrganisation } from '../queries';
import { registeredEmailSetupStep } from '../email_setup_registry';
import { signOutAndReload } from '../sign_out';
import { CompanyDetailsDialog } from './company_details_dialog';

export const SETUP_TEXT = {
  welcome: 'Welcome, ',
  welcomeFallback: 'there',
  intro: 'To get started, create an organisation or join an existing one with an invitation.',
  createCard: 'Create an organisation',
  createCardText: 'Set up a new workspace for your team.',
  joinCard: 'Join an organisation',
  joinCardText: 'Use an invitation token you received.',
  signedInAs: 'Signed in as ',
  signedInFallback: '…',
  signOut: 'Sign out',
  createTitle: 'Create organisation',
  nameLabel: 'Organisation name',
  create: 'Create',
  joinTitle: 'Join organisation',
  tokenLabel: 'Invitation token',
  join: 'Join',
  back: 'Back',
  working: 'Working…',
  nameTaken: 'An organisation with this name already exists. Try a different name.',
};
const T = SETUP_TEXT;

export interface OrganisationSetupProps {
  me: User | undefined;
  /** An organisation was created: the gate keeps showing the set-up until it finishes. */
  onSetupStarted(): void;
  onSetupFinished(organisationId: string): void;
  onJoined(organisationId: string): void;
}

type Stage = 'choose' | 'create' | 'join';

function ChoiceCard(props: { title: string; text: string; icon: React.ReactNode; onChoose(): void }) {
  const onKey = (e: KeyboardEvent) => {
    if (e.key === 'Enter') props.onChoose();
  };
  return (
    <div
      role="button"
      tabIndex={0}
      onClick={props.onChoose}
      onKeyDown={onKey}
      className="flex cursor-pointer flex-col gap-2 rounded-xl border border-border bg-surface-elevated p-5 text-left transition hover:border-primary hover:shadow-md focus-visible:ring-2 focus-visible:ring-primary/40 focus-visible:outline-none"
    >
      <span className="flex size-10 items-center justify-center rounded-lg bg-primary/10 text-primary">{props.icon}</span>
      <span className="text-base font-semibold text-text">{props.title}</span>
      <span className="text-sm text-text-secondary">{props.text}</span>
    </div>
  );
}

/** First run (or after leaving the last organisation): create an organisation or join one. */
export function OrganisationSetup({ me, onSetupStarted, onSetupFinished, onJoined }: OrganisationSetupProps) {
  const [stage, setStage] = useState<Stage>('choose');
  const [value, setValue] = useState('');
  const [error, setError] = useState<string | null>(null);
  const [created, setCreated] = useState<Organisation | null>(null);
  const [detailsSaved, setDetailsSaved] = useState(false);
  const create = useCreateOrganisation();
  const join = useAcceptInvitation();
  const busy = create.isPending || join.isPending;
  const EmailSetupStep = registeredEmailSetupStep();
  // Without a feature offering the e-mail step, the set-up ends with the company details.
  const detailsDone = (organisationId: string) => (EmailSetupStep ? setDetailsSaved(true) : onSetupFinished(organisationId));

  const open = (next: Stage) => {
    setStage(next);
    setValue('');
    setError(null);
  };

  async function submit(e: FormEvent) {
    e.preventDefault();
    const text = value.trim();
    if (!text || busy) return;
    setError(null);
    try {
      if (stage === 'create') {
        const answer = await create.mutateAsync(text);
        onSetupStarted();
        setCreated(answer.organisation);
      } else {
        const answer = await join.mutateAsync(text);
        onJoined(answer.organisationId);
      }
    } catch (failure) {
      const taken = stage === 'create' && isApiError(failure) && failure.status === 409;
      setError(taken ? T.nameTaken : humanizeError(failure));
    }
  }

  const name = getUserDisplayName(me, '');
  return (
    <main data-testid="organisation-setup" className="flex min-h-screen items-center justify-center bg-surface p-6">
      <div className="flex w-full max-w-2xl flex-col gap-6">
        <div>
          <h1 className="text-2xl font-semibold text-text">
            {T.welcome}
            {name || T.welcomeFallback}
          </h1>
          <p className="mt-1 text-sm text-text-secondary">{T.intro}</p>
        </div>
        {stage === 'choose' ? (
          <div className="grid gap-4 sm:grid-cols-2">
            <ChoiceCard title={T.createCard} text={T.createCardText} icon={<Building2 aria-hidden className="size-5" />} onChoose={() => open('create')} />
            <ChoiceCard title={T.joinCard} text={T.joinCardText} icon={<UserPlus aria-hidden className="size-5" />} onChoose={() => open('join')} />
          </div>
        ) : (
          <form noValidate onSubmit={submit} className="flex flex-col gap-4 rounded-xl border border-border bg-surface-elevated p-6">
            <h2 className="text-lg font-semibold text-text">{stage === 'create' ? T.createTitle : T.joinTitle}</h2>
            <label className="flex flex-col gap-1.5 text-sm font-medium text-text">
              {stage === 'create' ? T.nameLabel : T.tokenLabel}
              <Input autoFocus value={value} onChange={(e) => setValue(e.target.value)} className="h-10" />
            </label>
            {error && (
              <p role="alert" className="text-sm text-error">
                {error}
              </p>
            )}
            <div className="flex justify-end gap-2">
              <Button variant="secondary" disabled={busy} onClick={() => open('choose')}>
                {T.back}
              </Button>
              <Button type="submit" disabled={busy || value.trim() === ''}>
                {busy ? T.working : stage === 'create' ? T.create : T.join}
              </Button>
            </div>
          </form>
        )}
        <p className="text-center text-sm text-text-secondary">
          {T.signedInAs}
          {getUserDisplayName(me, T.signedInFallback)} ·{' '}
          <button type="button" onClick={() => void signOutAndReload()} className="cursor-pointer font-medium text-primary hover:underline">
            {T.signOut}
          </button>
        </p>
      </div>
      {created && !detailsSaved && <CompanyDetailsDialog organisation={created} onSaved={() => detailsDone(created.id)} />}
      {created && detailsSaved && EmailSetupStep && (
        <Suspense fallback={null}>
          <EmailSetupStep organisationId={created.id} onComplete={() => onSetupFinished(created.id)} />
        </Suspense>
      )}
    </main>
  );
}
