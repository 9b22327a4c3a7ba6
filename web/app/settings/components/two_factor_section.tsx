import { useState } from 'react';
import { Button, toastError } from '@zentrova-one/ui';
import type { MfaStatus } from '../../api';
import { copyToClipboard } from '../../bridge';
import { useBeginMfaSetup, useDisableMfa, useEnableMfa, useMfaStatus, useRegenerateMfaRecoveryCodes } from '../../query';
import { SETTINGS_TEXT } from '../lib/settings_texts';
import { Field } from './section_frame';

const T = SETTINGS_TEXT.mfa;

function RecoveryCodes({ codes }: { codes: string[] }) {
  return (
    <div className="flex flex-col gap-2 rounded-md border border-warning/40 bg-warning/10 p-4" aria-label={T.saveCodes}>
      <p className="text-sm font-semibold text-text">{T.saveCodes}</p>
      <p className="text-xs text-text-secondary">{T.codesNote}</p>
      <ul className="grid grid-cols-2 gap-1 font-mono text-sm text-text">
        {codes.map((code) => (
          <li key={code}>{code}</li>
        ))}
      </ul>
      <Button variant="secondary" size="sm" className="self-start" onClick={() => void copyToClipboard(codes.join('\n'))}>
        {T.copyAll}
      </Button>
    </div>
  );
}

function EnabledState({ status, onCodes }: { status: MfaStatus; onCodes(codes: string[] | null): void }) {
  const [password, setPassword] = useState('');
  const [code, setCode] = useState('');
  const disable = useDisableMfa();
  const regenerate = useRegenerateMfaRecoveryCodes();
  const body = { password, code: code.trim() };
  const ready = password !== '' && body.code !== '' && !disable.isPending && !regenerate.isPending;
  const since = status.enabledAt ? T.on(new Date(status.enabledAt).toLocaleDateString()) : '';
  const remaining = status.recoveryCodesRemaining ?? 0;
  const clear = () => {
    setPassword('');
    setCode('');
  };
  return (
    <div className="flex max-w-md flex-col gap-3">
      <p className="text-sm text-text">
        <span className="font-medium text-success">{T.enabled}</span>
        {since}
        {status.required ? T.required : ''}
      </p>
      <p className="text-xs text-text-secondary">{T.remaining(remaining)}</p>
      <Field label={T.currentPassword} type="password" autoComplete="current-password" value={password} onChange={setPassword} />
      <Field label={T.code} value={code} onChange={setCode} autoComplete="one-time-code" />
      <div className="flex flex-wrap gap-2">
        <Button
          variant="secondary"
          disabled={!ready}
          onClick={() =>
            regenerate.mutate(body, {
              onSuccess: (answer) => {
                clear();
                onCodes(answer?.recoveryCodes ?? []);
              },
              onError: (e) => toastError(e, T.regenerateFailed),
            })
          }
        >
          {T.regenerate}
        </Button>
        {!status.required && (
          <Button
            variant="destructive"
            disabled={!ready}
            onClick={() =>
              disable.mutate(body, {
                onSuccess: () => {
                  clear();
                  onCodes(null);
                },
                onError: (e) => toastError(e, T.disableFailed),
              })
            }
          >
            {T.disable}
          </Button>
        )}
      </div>
      {status.required && <p className="text-xs text-text-secondary">{T.requiredNote}</p>}
    </div>
  );
}

function SetupState({ onCodes }: { onCodes(codes: string[]): void }) {
  const [password, setPassword] = useState('');
  const [confirm, setConfirm] = useState('');
  const [code, setCode] = useState('');
  const begin = useBeginMfaSetup();
  const enable = useEnableMfa();
  const setup = begin.data;
  return (
    <div className="flex max-w-md flex-col gap-3">
      {!setup ? (
        <>
          <Field label={T.currentPassword} type="password" autoComplete="current-password" value={password} onChange={setPassword} />
          <Button
            className="self-start"
            disabled={password === '' || begin.isPending}
            onClick={() => begin.mutate(password, { onError: (e) => toastError(e, T.startFailed) })}
          >
            {T.start}
          </Button>
        </>
      ) : (
        <>
          <p className="text-sm text-text-secondary">{T.setupIntro}</p>
          <div className="flex items-end gap-2">
            <div className="flex-1">
              <Field label={T.setupKey} value={setup.secret} readOnly onChange={() => {}} />
            </div>
            <Button variant="secondary" onClick={() => void copyToClipboard(setup.secret)}>
              {T.copy}
            </Button>
          </div>
          <div className="flex items-end gap-2">
            <div className="flex-1">
              <Field label={T.setupLink} value={setup.otpauthUrl} readOnly onChange={() => {}} />
            </div>
            <Button variant="secondary" onClick={() => void copyToClipboard(setup.otpauthUrl)}>
              {T.copyLink}
            </Button>
          </div>
          <Field label={T.confirmPassword} type="password" autoComplete="current-password" value={confirm} onChange={setConfirm} />
          <Field label={T.sixDigit} value={code} inputMode="numeric" autoComplete="one-time-code" onChange={(v) => setCode(v.replace(/\D/g, '').slice(0, 6))} />
          <Button
            className="self-start"
            disabled={confirm === '' || code === '' || enable.isPending}
            onClick={() =>
              enable.mutate(
                { password: confirm, code },
                { onSuccess: (answer) => onCodes(answer?.recoveryCodes ?? []), onError: (e) => toastError(e, T.enableFailed) },
              )
            }
          >
            {T.enable}
          </Button>
        </>
      )}
    </div>
  );
}

export function TwoFactorSection() {
  const status = useMfaStatus();
  const [codes, setCodes] = useState<string[] | null>(null);
  return (
    <div className="flex flex-col gap-3 border-t border-border pt-4">
      <h3 className="text-base font-semibold text-text">{T.title}</h3>
      <p className="text-sm text-text-secondary">{T.intro}</p>
      {status.isLoading || !status.data ? (
        <p className="text-sm text-text-muted">{T.loading}</p>
      ) : status.data.enabled ? (
        <EnabledState status={status.data} onCodes={setCodes} />
      ) : (
        <SetupState onCodes={setCodes} />
      )}
      {codes && codes.length > 0 && <RecoveryCodes codes={codes} />}
    </div>
  );
}
