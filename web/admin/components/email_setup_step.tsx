import { useState, type FormEvent, type ReactNode } from 'react';
import { Eye, EyeOff, Mail } from 'lucide-react';
import { Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, Input, toast } from '@zentrova-one/ui';
import { humanizeError } from '../../app/api';
import { EMAIL_SETUP_DEFAULTS, emailSetupInput, emailSetupProblem, type EmailSetupForm } from '../lib/email_setup_form';
import { useUpdateEmailProvider } from '../queries';

export const EMAIL_SETUP_TEXT = {
  title: 'Set up email service',
  description: "Configure your organization's SMTP email server to send notifications, invitations, and other important emails.",
  host: 'SMTP host',
  hostPlaceholder: 'smtp.example.com',
  port: 'Port',
  secure: 'Use SSL/TLS',
  user: 'SMTP username',
  userPlaceholder: 'you@example.com',
  pass: 'SMTP password',
  showPassword: 'Show password',
  hidePassword: 'Hide password',
  fromName: 'From name',
  optional: '(optional)',
  fromNamePlaceholder: 'Zentrova One',
  fromAddress: 'From email address',
  fromAddressPlaceholder: 'noreply@example.com',
  skip: 'Skip for now',
  complete: 'Complete setup',
  busy: 'Setting up email service…',
  done: 'Email settings configured successfully',
  failed: "Couldn't save the email settings — please try again.",
};
const T = EMAIL_SETUP_TEXT;

export interface EmailSetupStepProps {
  /** The organisation to configure; the active one when left out. */
  organisationId?: string | null;
  onComplete(): void;
  /** Offers "Skip for now" only when given. */
  onSkip?: () => void;
}

const fieldClass = 'flex flex-col gap-1.5 text-sm font-medium text-text';

function Field(props: { label: ReactNode; children: ReactNode; className?: string }) {
  return (
    <label className={props.className ? `${fieldClass} ${props.className}` : fieldClass}>
      <span>{props.label}</span>
      {props.children}
    </label>
  );
}

/**
 * The organisation's outbound SMTP server, asked for once: after an organisation is created
 * and in the workspace of an organisation without one. Escape and outside clicks do not close it.
 * The password lives only in this form and travels only in the save request.
 */
export function EmailSetupStep({ organisationId, onComplete, onSkip }: EmailSetupStepProps) {
  const [form, setForm] = useState<EmailSetupForm>(EMAIL_SETUP_DEFAULTS);
  const [passVisible, setPassVisible] = useState(false);
  const [message, setMessage] = useState<string | null>(null);
  const save = useUpdateEmailProvider(organisationId);
  const busy = save.isPending;

  const edit = (patch: Partial<EmailSetupForm>) => {
    setForm((f) => ({ ...f, ...patch }));
    setMessage(null);
  };

  async function submit(e: FormEvent) {
    e.preventDefault();
    if (busy) return;
    const problem = emailSetupProblem(form);
    setMessage(problem);
    if (problem) return;
    try {
      await save.mutateAsync(emailSetupInput(form));
      toast.success(T.done);
      onComplete();
    } catch (failure) {
      setMessage(humanizeError(failure, T.failed));
    }
  }

  return (
    <Dialog open>
      <DialogContent
        data-testid="email-setup"
        className="max-w-lg"
        dismissible={false}
      >
        <DialogHeader className="pr-0">
          <span className="mb-1 flex size-10 items-center justify-center rounded-lg bg-primary/10 text-primary">
            <Mail aria-hidden className="size-5" />
          </span>
          <DialogTitle>{T.title}</DialogTitle>
          <DialogDescription>{T.description}</DialogDescription>
        </DialogHeader>
        <form noValidate onSubmit={submit} className="flex flex-col gap-4">
          <div className="grid grid-cols-[1fr_7rem] gap-4">
            <Field label={T.host}>
              <Input value={form.host} placeholder={T.hostPlaceholder} autoComplete="off" onChange={(e) => edit({ host: e.target.value })} />
            </Field>
            <Field label={T.port}>
              <Input value={form.port} inputMode="numeric" onChange={(e) => edit({ port: e.target.value })} />
            </Field>
          </div>
          <label className="flex items-center gap-2 text-sm text-text">
            <input type="checkbox" checked={form.secure} onChange={(e) => edit({ secure: e.target.checked })} className="size-4 accent-primary" />
            {T.secure}
          </label>
          <div className="grid gap-4 sm:grid-cols-2">
            <Field label={T.user}>
              <Input value={form.user} placeholder={T.userPlaceholder} autoComplete="off" onChange={(e) => edit({ user: e.target.value })} />
            </Field>
            <Field label={T.pass}>
              <div className="relative">
                <Input
                  type={passVisible ? 'text' : 'password'}
                  value={form.pass}
                  autoComplete="new-password"
                  className="pr-9"
                  onChange={(e) => edit({ pass: e.target.value })}
                />
                <button
                  type="button"
                  aria-label={passVisible ? T.hidePassword : T.showPassword}
                  title={passVisible ? T.hidePassword : T.showPassword}
                  onClick={() => setPassVisible((v) => !v)}
                  className="absolute inset-y-0 right-0 flex w-9 cursor-pointer items-center justify-center text-text-muted hover:text-text"
                >
                  {passVisible ? <EyeOff aria-hidden className="size-4" /> : <Eye aria-hidden className="size-4" />}
                </button>
              </div>
            </Field>
          </div>
          <div className="grid gap-4 sm:grid-cols-2">
            <Field
              label={
                <>
                  {T.fromName} <span className="font-normal text-text-muted">{T.optional}</span>
                </>
              }
            >
              <Input value={form.fromName} placeholder={T.fromNamePlaceholder} onChange={(e) => edit({ fromName: e.target.value })} />
            </Field>
            <Field label={T.fromAddress}>
              <Input
                type="email"
                value={form.fromAddress}
                placeholder={T.fromAddressPlaceholder}
                onChange={(e) => edit({ fromAddress: e.target.value })}
              />
            </Field>
          </div>
          {message && (
            <p role="alert" className="text-sm text-error">
              {message}
            </p>
          )}
          <div className="flex justify-end gap-2 pt-1">
            {onSkip && (
              <Button variant="secondary" disabled={busy} onClick={onSkip}>
                {T.skip}
              </Button>
            )}
            <Button type="submit" disabled={busy}>
              {busy ? T.busy : T.complete}
            </Button>
          </div>
        </form>
      </DialogContent>
    </Dialog>
  );
}
