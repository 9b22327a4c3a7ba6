/** Texts and rules of office documents shared by the pages and dialogs. */
import type { OfficeDocument, OfficePageSettings, OfficeRole, PageSize } from './types';

export const ROLE_LABELS: Record<OfficeRole, string> = { owner: 'Owner', manager: 'Manager', editor: 'Editor', commenter: 'Commenter', viewer: 'Viewer' };
export const roleLabel = (role: string | null | undefined) => (role && role in ROLE_LABELS ? ROLE_LABELS[role as OfficeRole] : role ?? '—');

const EDIT: readonly string[] = ['owner', 'manager', 'editor'];
const COMMENT: readonly string[] = [...EDIT, 'commenter'];
const MANAGE: readonly string[] = ['owner', 'manager'];
export const canEdit = (role: string | null | undefined) => EDIT.includes(role ?? '');
export const canComment = (role: string | null | undefined) => COMMENT.includes(role ?? '');
export const canManage = (role: string | null | undefined) => MANAGE.includes(role ?? '');

const KINDS = {
  doc: { label: 'Document', plural: 'Documents', color: 'blue' },
  sheet: { label: 'Spreadsheet', plural: 'Spreadsheets', color: 'emerald' },
  slides: { label: 'Presentation', plural: 'Presentations', color: 'orange' },
} as const;
/** The texts and colour of a kind; any other kind is described as a document. */
export const kindInfo = (kind: string) => KINDS[kind as keyof typeof KINDS] ?? KINDS.doc;

const SIZES: readonly PageSize[] = ['A3', 'A5', 'Letter', 'Legal', 'Custom'];
const HEADER_MAX = 200;

/** The page settings of a document's meta, with every unknown or malformed entry set right or dropped. */
export function normalizePageSettings(meta: OfficeDocument['meta']): OfficePageSettings {
  const page = meta?.page;
  if (!page || typeof page !== 'object' || Array.isArray(page)) return { size: 'A4', orientation: 'portrait' };
  const p = page as Record<string, unknown>;
  const out: OfficePageSettings = {
    size: SIZES.includes(p.size as PageSize) ? (p.size as PageSize) : 'A4',
    orientation: p.orientation === 'landscape' ? 'landscape' : 'portrait',
    margin: p.margin === 'narrow' || p.margin === 'wide' ? p.margin : 'normal',
  };
  for (const key of ['header', 'footer'] as const) {
    const text = p[key];
    if (typeof text === 'string' && text.trim()) out[key] = text.slice(0, HEADER_MAX);
  }
  for (const key of ['customWidthMm', 'customHeightMm', 'gutterMm'] as const) {
    if (typeof p[key] === 'number') out[key] = p[key];
  }
  for (const key of ['backgroundColor', 'borderColor'] as const) {
    if (typeof p[key] === 'string') out[key] = p[key];
  }
  return out;
}

/** Meta with new page settings, every other key kept. */
export const withPageSettings = (meta: OfficeDocument['meta'], page: OfficePageSettings) => ({ ...(meta ?? {}), page });

const UNITS = ['KB', 'MB', 'GB', 'TB'];
/** "—", bytes below 1024, else the largest unit up to TB: whole from 100 up, one decimal below. */
export function formatSize(bytes: unknown): string {
  if (typeof bytes !== 'number' || !Number.isFinite(bytes)) return '—';
  if (bytes < 1024) return `${bytes} B`;
  let value = bytes / 1024;
  let unit = 0;
  while (value >= 1024 && unit < UNITS.length - 1) {
    value /= 1024;
    unit++;
  }
  return `${value >= 100 ? Math.round(value) : Number(value.toFixed(1))} ${UNITS[unit]}`;
}

export function formatDate(iso: string | null | undefined, withTime = false): string {
  if (!iso) return '—';
  const date = new Date(iso);
  if (Number.isNaN(date.getTime())) return '—';
  return date.toLocaleString(undefined, { day: 'numeric', month: 'short', year: 'numeric', ...(withTime ? { hour: '2-digit', minute: '2-digit' } : {}) });
}

const sameDay = (a: Date, b: Date) => a.getFullYear() === b.getFullYear() && a.getMonth() === b.getMonth() && a.getDate() === b.getDate();

/** "Today, 10:30", "Yesterday, 18:02" or the date with time. */
export function formatEdited(iso: string | null | undefined, now: Date = new Date()): string {
  if (!iso) return '—';
  const date = new Date(iso);
  if (Number.isNaN(date.getTime())) return '—';
  const time = date.toLocaleTimeString(undefined, { hour: '2-digit', minute: '2-digit' });
  if (sameDay(date, now)) return `Today, ${time}`;
  const yesterday = new Date(now.getFullYear(), now.getMonth(), now.getDate() - 1);
  if (sameDay(date, yesterday)) return `Yesterday, ${time}`;
  return formatDate(iso, true);
}

/** Medium date and short time, for the document page. */
export function formatDateTime(iso: string | null | undefined): string {
  if (!iso) return '—';
  const date = new Date(iso);
  if (Number.isNaN(date.getTime())) return '—';
  return date.toLocaleString(undefined, { dateStyle: 'medium', timeStyle: 'short' });
}

/** "item" or "items". */
export const items = (n: number) => `${n} item${n === 1 ? '' : 's'}`;
