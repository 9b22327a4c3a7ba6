import { HELP_TABS, type HelpTab } from '../../manifest';
import { viewDefinition } from '../feature_registry';
import type { Tutorial } from './api';

/** The tutorial module of a view: the one its feature names, else "collaboration". */
export function helpModuleForView(view: string): string {
  return viewDefinition(view)?.helpModule ?? 'collaboration';
}

export { HELP_TABS, type HelpTab } from '../../manifest';

/** The tab to show: the stored one when it is a help tab, else "tutorials". */
export const helpTabOf = (stored: string | null | undefined): HelpTab =>
  (HELP_TABS as readonly string[]).includes(stored ?? '') ? (stored as HelpTab) : 'tutorials';

export const MODULE_LABELS: Record<string, string> = { dashboard: 'Dashboard', collaboration: 'Collaboration', hrms: 'HRMS', interview: 'Interview', admin: 'Administration' };
export const TYPE_LABELS: Record<string, string> = { checklist: 'Checklist', walkthrough: 'Guided tour', article: 'Guide', workflow: 'Workflow', video: 'Video' };

/** The button of a tutorial card. */
export function tutorialAction(t: Pick<Tutorial, 'status' | 'stale'>): 'Continue' | 'Retake' | 'Review' | 'Start' {
  if (t.status === 'in_progress') return 'Continue';
  if (t.status === 'completed') return t.stale ? 'Retake' : 'Review';
  return 'Start';
}

export interface TutorialFilters {
  search: string;
  moduleId: string;
  type: string;
  status: string;
}

export const NO_FILTERS: TutorialFilters = { search: '', moduleId: '', type: '', status: '' };

export function filterTutorials(tutorials: readonly Tutorial[], f: TutorialFilters): Tutorial[] {
  const needle = f.search.trim().toLowerCase();
  return tutorials.filter(
    (t) =>
      (!needle || `${t.title}\n${t.description}\n${MODULE_LABELS[t.moduleId] ?? t.moduleId}`.toLowerCase().includes(needle)) &&
      (!f.moduleId || t.moduleId === f.moduleId) &&
      (!f.type || t.type === f.type) &&
      (!f.status || t.status === f.status),
  );
}

export interface PendingAttachment {
  name: string;
  size: number;
}

/** Adds files to the list, ignoring any with the same name and size as one already there. */
export function addAttachments<F extends PendingAttachment>(current: readonly F[], added: readonly F[]): F[] {
  const next = [...current];
  for (const file of added) if (!next.some((f) => f.name === file.name && f.size === file.size)) next.push(file);
  return next;
}

/** "Submit ticket" needs a subject, a role and a description. */
export const ticketReady = (t: { subject: string; assigneeRoleId: string; description: string }) =>
  Boolean(t.subject.trim() && t.assigneeRoleId && t.description.trim());

export const ASSIGNABLE_ROLE_NAMES = ['owner', 'org_admin', 'hr_admin', 'hr_manager'];
