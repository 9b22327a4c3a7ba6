import { useState } from 'react';
import { Copy, Download, KeyRound } from 'lucide-react';
import { Button, toast, toastError } from '@zentrova-one/ui';
import { copyToClipboard } from '../../bridge';
import { saveBlobToDisk } from '../../files';
import { RECOVERY_CODES_FILE_NAME, recoveryCodesFileText, sixDigits } from '../lib/sign_in_state';
import { SIGN_IN_MESSAGES as M, SIGN_IN_TEXT as T } from '../lib/sign_in_texts';
import { TextField } from './password_field';

export interface EnrolmentVerifyProps {
  qrImage: string;
  setupKey: string;
  code: string;
  onCode(code: string): void;
}

/** The QR code (and, on request, the setup key) with the field for the first code. */
export function EnrolmentVerify({ qrImage, setupKey, code, onCode }: EnrolmentVerifyProps) {
  const [keyShown, setKeyShown] = useState(false);
  const copyKey = () =>
    copyToClipboard(setupKey).then(
      () => toast.success(M.setupKeyCopied),
      (error: unknown) => toastError(error),
    );
  return (
    <div className="flex flex-col gap-4">
      <p className="text-sm text-text-secondary">{T.scanQr}</p>
      {qrImage && (
        <img
          src={qrImage}
          alt={T.qrAlt}
          width={208}
          height={208}
          className="mx-auto size-52 rounded-lg border border-border bg-white"
        />
      )}
      <Button variant="ghost" size="sm" className="self-center" onClick={() => setKeyShown((v) => !v)}>
        <KeyRound aria-hidden />
        {keyShown ? T.hideSetupKey : T.showSetupKey}
      </Button>
      {keyShown && (
        <div className="flex flex-col gap-2 rounded-lg border border-border bg-surface p-3">
          <div className="flex items-center gap-2">
            <code data-testid="setup-key" className="min-w-0 flex-1 font-mono text-sm break-all text-text">
              {setupKey}
            </code>
            <Button variant="secondary" size="icon" aria-label={T.copySetupKey} title={T.copySetupKey} onClick={copyKey}>
              <Copy aria-hidden />
            </Button>
          </div>
          <p className="text-xs text-warning">{T.setupKeyWarning}</p>
        </div>
      )}
      <TextField
        label={T.enrolmentCode}
        value={code}
        onChange={(v) => onCode(sixDigits(v))}
        inputMode="numeric"
        autoComplete="one-time-code"
        className="h-10 text-center font-mono tracking-[0.4em]"
      />
    </div>
  );
}

/** The recovery codes in two columns, with copy and download. */
export function EnrolmentCodes({ codes }: { codes: string[] }) {
  const copy = () =>
    copyToClipboard(codes.join('\n')).then(
      () => toast.success(M.codesCopied),
      (error: unknown) => toastError(error),
    );
  const download = () =>
    saveBlobToDisk(new Blob([recoveryCodesFileText(codes)], { type: 'text/plain' }), RECOVERY_CODES_FILE_NAME).catch(
      (error: unknown) => toastError(error),
    );
  return (
    <div className="flex flex-col gap-3">
      <ul data-testid="recovery-codes" className="grid grid-cols-2 gap-2 rounded-lg border border-border bg-surface p-3">
        {codes.map((c) => (
          <li key={c} className="text-center font-mono text-sm text-text">
            {c}
          </li>
        ))}
      </ul>
      <p className="text-xs text-text-secondary">{T.recoveryCodesNote}</p>
      <div className="flex gap-2">
        <Button variant="secondary" size="sm" className="flex-1" onClick={copy}>
          <Copy aria-hidden />
          {T.copyCodes}
        </Button>
        <Button variant="secondary" size="sm" className="flex-1" onClick={download}>
          <Download aria-hidden />
          {T.download}
        </Button>
      </div>
    </div>
  );
}
