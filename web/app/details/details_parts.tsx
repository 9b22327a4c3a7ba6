import type { ReactNode } from 'react';
import { ExternalLink, FileText, X } from 'lucide-react';
import { Badge, cn } from '@zentrova-one/ui';
import type { FileRecord } from '../api';
import { openExternalUrl } from '../bridge';
import { useAppStore } from '../navigation';
import { presenceDotClass } from '../realtime';
import { detailsDate, type FoundLink } from './details_format';

export const DETAILS_TEXT = {
  close: 'Close details panel',
  resize: 'Resize details panel',
  external: 'External',
};

export function PanelHeader({ title, subtitle }: { title: string; subtitle?: string }) {
  return (
    <header className="flex shrink-0 items-start gap-2 border-b border-border px-4 py-3">
      <div className="min-w-0 flex-1">
        <h2 data-testid="details-title" className="truncate text-sm font-semibold text-text">{title}</h2>
        {subtitle && <p className="truncate text-xs text-text-muted">{subtitle}</p>}
      </div>
      <button
        type="button"
        aria-label={DETAILS_TEXT.close}
        onClick={() => useAppStore.getState().toggleRightPanel()}
        className="rounded p-1 text-text-muted hover:bg-border/60 hover:text-text"
      >
        <X aria-hidden className="size-4" />
      </button>
    </header>
  );
}

export function EmptyDetails({ title, text }: { title: string; text: string }) {
  return (
    <div className="flex flex-1 flex-col items-center justify-center gap-1 p-6 text-center">
      <p className="text-sm font-medium text-text">{title}</p>
      <p className="text-xs text-text-muted">{text}</p>
    </div>
  );
}

export function Section({ title, children, action }: { title: string; children: ReactNode; action?: ReactNode }) {
  return (
    <section className="border-b border-border px-4 py-3 last:border-b-0">
      <div className="mb-2 flex items-center justify-between">
        <h3 className="text-[11px] font-semibold tracking-wide text-text-muted uppercase">{title}</h3>
        {action}
      </div>
      {children}
    </section>
  );
}

export function Fact({ label, children }: { label: string; children: ReactNode }) {
  return (
    <div className="flex items-baseline justify-between gap-3 py-1 text-sm">
      <span className="text-text-muted">{label}</span>
      <span className="min-w-0 truncate text-right text-text">{children}</span>
    </div>
  );
}

export function Muted({ children }: { children: ReactNode }) {
  return <p className="text-xs text-text-muted">{children}</p>;
}

export function PersonRow({ name, detail, external, presence, children }: { name: string; detail?: string; external?: boolean; presence?: string; children?: ReactNode }) {
  return (
    <li className="flex items-center gap-2.5 py-1.5">
      <span className="relative flex size-7 shrink-0 items-center justify-center rounded-full bg-border text-xs font-semibold text-text">
        {name.charAt(0).toUpperCase()}
        {presence && <span className={cn('absolute -right-0.5 -bottom-0.5 size-2.5 rounded-full ring-2 ring-surface-elevated', presenceDotClass(presence))} />}
      </span>
      <span className="min-w-0 flex-1">
        <span className="block truncate text-sm text-text">{name}</span>
        {detail && <span className="block truncate text-xs text-text-muted">{detail}</span>}
      </span>
      {external && <Badge variant="warning">{DETAILS_TEXT.external}</Badge>}
      {children}
    </li>
  );
}

/** Outside addresses open in the system's handler, never inside the app's window. */
export function OutsideLink({ url, children, testId }: { url: string; children: ReactNode; testId?: string }) {
  return (
    <button
      type="button"
      data-testid={testId}
      title={url}
      onClick={() => void openExternalUrl(url)}
      className="flex min-w-0 items-center gap-1.5 text-left text-sm text-primary hover:underline"
    >
      <ExternalLink aria-hidden className="size-3.5 shrink-0" />
      <span className="truncate">{children}</span>
    </button>
  );
}

export function LinkList({ links, empty, senderName }: { links: readonly FoundLink[]; empty: string; senderName?: (id: string) => string }) {
  if (links.length === 0) return <Muted>{empty}</Muted>;
  return (
    <ul className="flex flex-col gap-2">
      {links.map((l, i) => (
        <li key={`${l.messageId}-${i}`} className="min-w-0">
          <OutsideLink url={l.url} testId="details-link">{l.url}</OutsideLink>
          <span className="block text-xs text-text-muted">{senderName ? `${senderName(l.senderId)} · ` : ''}{detailsDate(l.at)}</span>
        </li>
      ))}
    </ul>
  );
}

export function FileList({ files, empty }: { files: readonly FileRecord[]; empty: string }) {
  if (files.length === 0) return <Muted>{empty}</Muted>;
  return (
    <ul className="flex flex-col gap-2">
      {files.map((f) => (
        <li key={f.id} className="flex min-w-0 items-center gap-2">
          <FileText aria-hidden className="size-4 shrink-0 text-text-muted" />
          <span className="min-w-0 flex-1">
            {f.downloadUrl ? <OutsideLink url={f.downloadUrl} testId="details-file">{f.originalName}</OutsideLink> : <span className="block truncate text-sm text-text">{f.originalName}</span>}
            <span className="block text-xs text-text-muted">{detailsDate(typeof f.createdAt === 'string' ? f.createdAt : null)} · {Math.max(1, Math.round(f.size / 1024))} KB</span>
          </span>
        </li>
      ))}
    </ul>
  );
}
