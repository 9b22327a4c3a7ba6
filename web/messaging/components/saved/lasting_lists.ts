import { lastingDraftStore } from '../../lib/lasting_drafts';
import { savedMessageStore } from './saved_messages';

/** Starts loading the active organisation's drafts and saved messages (once, when the workspace opens). */
export async function loadLastingLists(): Promise<void> {
  await Promise.all([lastingDraftStore.ready(), savedMessageStore.ready()]);
}
