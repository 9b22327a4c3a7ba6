import { useState, type ReactNode } from 'react';
import { humanizeError } from '../../../app/api';
import { saveBlobToDisk } from '../../../app/files';
import { useAppStore } from '../../../app/navigation';
import { toast, cn } from '@zentrova-one/ui';
import type { Payslip } from '../../types';

/**
 * Saves a file the server makes. "saved" once it is on disk; "cancelled" when the member closed the
 * save dialog (or the saver failed and said so itself); "failed" when the server's file did not come,
 * which is said here. A failure saves nothing.
 */
export async function saveDownload(fetchBlob: () => Promise<Blob>, fileName: string, fallback: string): Promise<'saved' | 'cancelled' | 'failed'> {
  let blob: Blob;
  try {
    blob = await fetchBlob();
  } catch (error) {
    toast.error(humanizeError(error, fallback));
    return 'failed';
  }
  return (await saveBlobToDisk(blob, fileName)) === null ? 'cancelled' : 'saved';
}

/** The notification card the run dialog and the row actions raise. */
export function notify(title: string, body: string): void {
  useAppStore.getState().addNotificationToast({ title, body, resourceType: 'payslip', link: null });
}

/** The names of skipped employees, from the employee list, else the payslip's, else the id. */
export function skippedNames(skipped: ReadonlyArray<{ employeeId: string }>, nameOf: (id: string) => string | undefined): string[] {
  return skipped.map((s) => nameOf(s.employeeId) || s.employeeId);
}

/** A labelled figure of a page's top row. */
export function Figure({ label, value, note, testId, trend }: { label: string; value: ReactNode; note?: ReactNode; testId?: string; trend?: ReactNode }) {
  return (
    <div className="flex flex-col gap-1 rounded-lg border border-border bg-surface-elevated p-4" role="group" aria-label={label} data-testid={testId}>
      <span className="text-sm text-text-secondary">{label}</span>
      <span className="text-2xl font-semibold text-text" data-testid={testId ? `${testId}-value` : undefined}>{value}</span>
      {(note || trend) && (
        <span className="flex gap-2 text-xs text-text-muted">
          {trend}
          {note}
        </span>
      )}
    </div>
  );
}

/** A running call's flag for one id at a time (the row whose export runs). */
export function useBusyId() {
  const [busy, setBusy] = useState<string | null>(null);
  const run = async (id: string, work: () => Promise<unknown>) => {
    setBusy(id);
    try {
      await work();
    } finally {
      setBusy(null);
    }
  };
  return { busy, run };
}

export function Section({ title, subtitle, children, className, action }: { title: string; subtitle?: string; children: ReactNode; className?: string; action?: ReactNode }) {
  return (
    <section className={cn('rounded-lg border border-border bg-surface-elevated p-4', className)} aria-label={title}>
      <div className="mb-3 flex items-start justify-between gap-2">
        <div>
          <h2 className="text-base font-semibold text-text">{title}</h2>
          {subtitle && <p className="text-sm text-text-secondary">{subtitle}</p>}
        </div>
        {action}
      </div>
      {children}
    </section>
  );
}

export const slipKey = (s: Payslip) => s.id;
