import type { HelpTab } from '../../manifest';
import { viewDefinition } from '../feature_registry';
import type { Tutorial } from './api';

/** The tutorial module of a view: the one its feature names, else "collaboration". */
export function helpModuleForView(view: string): string {
  return viewDefinition(view)?.helpModule ?? 'collaboration';
}

export { HELP_TABS, type HelpTab } from '../../manifest';

/** The help centre's own tabs; features add theirs after them. */
export const OWN_HELP_TABS = ['tutorials', 'faqs'] as const satisfies readonly HelpTab[];

/** The tab to show: the stored one when it is the centre's own or a tab a feature added, else "tutorials". */
export const helpTabOf = (stored: string | null | undefined, featureTabs: readonly HelpTab[] = []): HelpTab =>
  ([...OWN_HELP_TABS, ...featureTabs] as readonly string[]).includes(stored ?? '') ? (stored as HelpTab) : 'tutorials';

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
