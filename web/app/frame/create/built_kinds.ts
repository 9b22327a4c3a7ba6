import type { QuickAction } from './create_form';

/** The quick actions whose dialog or view is built. */
export const BUILT_QUICK_ACTIONS: ReadonlySet<QuickAction['kind']> = new Set(['direct', 'channel', 'project', 'meeting', 'canvas']);
