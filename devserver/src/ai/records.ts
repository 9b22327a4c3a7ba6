/** Records of the assistant: the actions it proposed. */
import { Collection } from '../core/collection.ts';
import type { Store } from '../core/store.ts';

/** An action the assistant proposed; it runs only once a person confirms it. */
export interface AiAction {
  id: string;
  organisationId: string;
  actionType: 'create_task' | 'send_meeting_summary_email';
  payload: Record<string, unknown>;
  status: 'pending' | 'confirmed' | 'declined';
  edits: Record<string, unknown> | null;
  createdAt: string;
}

declare module '../core/store.ts' {
  interface Collections {
    aiActions: Collection<AiAction>;
  }
}

export function registerCollections(store: Store): void {
  store.add('aiActions', new Collection<AiAction>());
}
