/** The bug detail view's and report dialog's pure rules. */
import type { QaBug, QaBugInput, QaComment, QaVisibility } from '../types';

/** Sharing with the client asks first for a bug that is about security by its classification or its type. */
export const needsSecurityConfirm = (bug: Pick<QaBug, 'classification' | 'type'>, visibility: QaVisibility): boolean =>
  visibility === 'client_visible' && (bug.classification === 'security' || bug.type === 'security');

/** Whether retyping a bug the client already sees makes it a security bug (sharing one, as a visibility change would). */
export const makesSharedSecurityBug = (bug: Pick<QaBug, 'classification' | 'type' | 'visibility'>, type: QaBug['type']): boolean =>
  bug.visibility === 'client_visible' && type === 'security' && bug.type !== 'security' && bug.classification !== 'security';

/** "today" under one whole day, else "<n>d ago"; "—" when missing. */
export function updatedAgo(iso: string | null | undefined, now: number): string {
  if (!iso) return '—';
  const days = Math.floor((now - Date.parse(iso)) / 86_400_000);
  return Number.isNaN(days) ? '—' : days < 1 ? 'today' : `${days}d ago`;
}

export const percent = (score: number): string => `${Math.round(score * 100)}%`;

export const withSpaces = (value: string): string => value.replace(/_/g, ' ');

export type CommentFilter = 'all' | 'internal' | 'client_visible';

export function shownComments(comments: readonly QaComment[], filter: CommentFilter, newestFirst: boolean): QaComment[] {
  const kept = comments.filter((c) => filter === 'all' || c.visibility === filter);
  return kept.sort((a, b) => (a.createdAt < b.createdAt ? -1 : a.createdAt > b.createdAt ? 1 : 0) * (newestFirst ? -1 : 1));
}

export const bugLink = (projectId: string, bugKey: string) => `zentrova-one://project/${projectId}/qa/${bugKey}`;

/** A file size as the evidence list shows it: whole kilobytes (at least 1) below 1 MiB, else megabytes with one decimal. */
export function evidenceSize(bytes: number): string {
  if (bytes < 1_048_576) return `${Math.max(1, Math.round(bytes / 1024))} KB`;
  return `${(bytes / 1_048_576).toFixed(1)} MB`;
}

export interface ReportForm {
  title?: string;
  description?: string;
  severity?: string;
  priority?: string;
  type?: string;
  category?: string;
  assigneeId?: string;
  qaOwnerId?: string;
  environment?: string;
  platform?: string;
  browser?: string;
  os?: string;
  appVersion?: string;
  reproductionRate?: string;
  stepsToReproduce?: string;
  expectedResult?: string;
  actualResult?: string;
  labels?: string;
  components?: string;
  taskId?: string;
  sprintId?: string;
  milestoneId?: string;
  releaseName?: string;
  dueDate?: string;
  visibility: QaVisibility;
}

export const EMPTY_REPORT: ReportForm = { visibility: 'internal' };

const splitList = (text: string): string[] => text.split(',').map((x) => x.trim()).filter(Boolean);

const AS_HELD = ['description', 'severity', 'priority', 'type', 'category', 'environment', 'platform', 'browser', 'os', 'appVersion', 'stepsToReproduce', 'expectedResult', 'actualResult', 'reproductionRate'] as const;
const WHEN_SET = ['assigneeId', 'qaOwnerId', 'taskId', 'sprintId', 'milestoneId', 'releaseName', 'dueDate'] as const;

/** The create request of the report dialog; an external reporter's carries none of the members' fields. */
export function reportBody(form: ReportForm, external: boolean): QaBugInput {
  const body: Record<string, unknown> = { title: form.title ?? '' };
  for (const name of AS_HELD) if (form[name] !== undefined) body[name] = form[name];
  if (form.labels !== undefined) body.labels = splitList(form.labels);
  if (!external) {
    if (form.components !== undefined) body.components = splitList(form.components);
    for (const name of WHEN_SET) if (form[name]) body[name] = form[name];
    body.visibility = form.visibility;
    if (form.type === 'security' && form.visibility === 'client_visible') body.confirmSecurityShare = true;
  }
  return body as QaBugInput;
}

export const failedEvidenceText = (n: number) => `${n} evidence ${n === 1 ? 'file' : 'files'} could not be attached. You can retry from the bug details.`;
