import { useEffect, useRef, useState, type PointerEvent as ReactPointerEvent } from 'react';
import { Button, Input, cn } from '@zentrova-one/ui';
import type { SignatureMethod, SignatureValue } from '../../lib/policies/signing';

const WIDTH = 600;
const HEIGHT = 180;
const MAX_UPLOAD = 1_048_576;
export const SIGNATURE_FILE_NAME = 'company-policy-signature.png';
const METHODS: ReadonlyArray<readonly [SignatureMethod, string]> = [['draw', 'Draw'], ['type', 'Type'], ['upload', 'Upload']];

/** Pointer position in canvas units, scaled from the size the canvas is shown at. */
export function canvasPoint(e: { clientX: number; clientY: number }, rect: { left: number; top: number; width: number; height: number }): { x: number; y: number } {
  return { x: ((e.clientX - rect.left) * WIDTH) / (rect.width || WIDTH), y: ((e.clientY - rect.top) * HEIGHT) / (rect.height || HEIGHT) };
}

const canvasFile = (canvas: HTMLCanvasElement): Promise<File | null> =>
  new Promise((resolve) => {
    canvas.toBlob((blob) => resolve(blob ? new File([blob], SIGNATURE_FILE_NAME, { type: 'image/png' }) : null), 'image/png');
  });

/** The employee's signature: drawn, typed or an uploaded image. Every change is reported. */
export function SignaturePad({ fullName, disabled, onChange }: { fullName: string; disabled?: boolean; onChange: (value: SignatureValue) => void }) {
  const [method, setMethod] = useState<SignatureMethod>('draw');
  const [typed, setTyped] = useState(fullName);
  const [drawn, setDrawn] = useState<File | null>(null);
  const [uploaded, setUploaded] = useState<File | null>(null);
  const [preview, setPreview] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);
  const canvas = useRef<HTMLCanvasElement>(null);
  const drawing = useRef(false);
  const report = useRef(onChange);
  report.current = onChange;

  useEffect(() => {
    report.current(
      method === 'type' ? { method, signerName: typed, file: null } : { method, signerName: fullName, file: method === 'draw' ? drawn : uploaded },
    );
  }, [method, typed, drawn, uploaded, fullName]);

  useEffect(() => {
    if (!uploaded) return undefined;
    const url = URL.createObjectURL(uploaded);
    setPreview(url);
    return () => URL.revokeObjectURL(url);
  }, [uploaded]);

  const context = () => {
    const ctx = canvas.current?.getContext('2d') ?? null;
    if (ctx) {
      ctx.strokeStyle = '#17172b';
      ctx.lineWidth = 2.5;
      ctx.lineCap = 'round';
      ctx.lineJoin = 'round';
    }
    return ctx;
  };
  const point = (e: ReactPointerEvent<HTMLCanvasElement>) => canvasPoint(e, e.currentTarget.getBoundingClientRect());
  const down = (e: ReactPointerEvent<HTMLCanvasElement>) => {
    if (disabled) return;
    const ctx = context();
    if (!ctx) return;
    drawing.current = true;
    e.currentTarget.setPointerCapture?.(e.pointerId);
    const { x, y } = point(e);
    ctx.beginPath();
    ctx.moveTo(x, y);
    ctx.lineTo(x + 0.01, y);
    ctx.stroke();
  };
  const move = (e: ReactPointerEvent<HTMLCanvasElement>) => {
    if (!drawing.current) return;
    const ctx = context();
    if (!ctx) return;
    const { x, y } = point(e);
    ctx.lineTo(x, y);
    ctx.stroke();
  };
  const up = () => {
    if (!drawing.current || !canvas.current) return;
    drawing.current = false;
    void canvasFile(canvas.current).then((f) => setDrawn(f));
  };
  const clear = () => {
    canvas.current?.getContext('2d')?.clearRect(0, 0, WIDTH, HEIGHT);
    setDrawn(null);
  };
  const choose = (file: File | undefined) => {
    if (!file) return;
    if ((file.type !== 'image/png' && file.type !== 'image/jpeg') || file.size > MAX_UPLOAD) {
      setError('Choose a PNG or JPEG signature no larger than 1 MB.');
      return;
    }
    setError(null);
    setUploaded(file);
  };
  const dropUpload = () => {
    setUploaded(null);
    setPreview(null);
  };

  return (
    <div className="space-y-3">
      <div role="tablist" aria-label="Signature method" className="inline-flex rounded-md border border-border p-0.5">
        {METHODS.map(([m, label]) => (
          <button
            key={m}
            type="button"
            role="tab"
            aria-selected={method === m}
            disabled={disabled}
            className={cn('rounded px-3 py-1 text-sm', method === m ? 'bg-primary text-white' : 'text-text-secondary')}
            onClick={() => {
              setMethod(m);
              setError(null);
            }}
          >
            {label}
          </button>
        ))}
      </div>
      {method === 'draw' && (
        <div className="space-y-2">
          <div className="relative rounded-md border border-dashed border-border bg-white">
            <canvas
              ref={canvas}
              width={WIDTH}
              height={HEIGHT}
              aria-label="Draw your electronic signature"
              className={cn('block h-auto w-full touch-none', disabled ? 'cursor-not-allowed' : 'cursor-crosshair')}
              onPointerDown={down}
              onPointerMove={move}
              onPointerUp={up}
              onPointerLeave={up}
              onPointerCancel={up}
            />
            {!drawn && <span className="pointer-events-none absolute inset-0 flex items-center justify-center text-sm text-text-secondary">Draw your signature here</span>}
          </div>
          <Button type="button" size="sm" variant="ghost" disabled={disabled} onClick={clear}>Clear</Button>
        </div>
      )}
      {method === 'type' && (
        <div className="space-y-2">
          <Input aria-label="Full name for electronic signature" placeholder="Type your full name" maxLength={200} value={typed} disabled={disabled} onChange={(e) => setTyped(e.target.value)} />
          <p className="rounded-md border border-border bg-white px-4 py-3 text-3xl text-[#17172b]" style={{ fontFamily: '"Brush Script MT", "Segoe Script", cursive' }}>{typed.trim() || 'Your signature'}</p>
        </div>
      )}
      {method === 'upload' && (
        <div className="space-y-2">
          <label className="block text-sm font-medium text-text">
            Upload your signature
            <input type="file" accept="image/png,image/jpeg" className="mt-1 block text-sm" disabled={disabled} onChange={(e) => { choose(e.target.files?.[0]); e.target.value = ''; }} />
          </label>
          <p className="text-xs text-text-secondary">PNG or JPEG · up to 1 MB · max 2000 × 1000 px</p>
          {uploaded && preview && (
            <div className="flex items-center gap-3">
              <img
                src={preview}
                alt="Signature preview"
                className="max-h-24 rounded border border-border bg-white"
                onError={() => {
                  dropUpload();
                  setError('This image could not be opened. Choose a PNG or JPEG signature.');
                }}
              />
              <Button type="button" size="sm" variant="ghost" disabled={disabled} onClick={dropUpload}>Remove signature image</Button>
            </div>
          )}
        </div>
      )}
      {method !== 'type' && <p className="text-xs text-text-secondary">Signature images are securely uploaded and must pass malware scanning before submission.</p>}
      {error && <p role="alert" className="text-sm text-danger">{error}</p>}
    </div>
  );
}
