import { sectionOf, type SeedContext } from '../core/seed.ts';
import type { Store } from '../core/store.ts';
import { applyMessageSeed, type SeedMessage } from './message_seed.ts';

interface SeedChannel {
  id: string;
  organisationId: string;
  name?: string;
  type?: 'public' | 'private' | 'direct';
  members?: string[];
}

/** The seed's channels (the first member created each) and their messages. */
export function seedChannels(store: Store, context: SeedContext): void {
  for (const c of sectionOf<SeedChannel>(context.seed, 'channels')) {
    const memberIds = (c.members ?? []).map(context.userId);
    store.channels.insert({
      id: c.id, organisationId: c.organisationId, name: c.name ?? '', type: c.type ?? 'public', memberIds,
      moderatorIds: [], workspaceId: null, createdBy: memberIds[0], createdAt: context.now, updatedAt: context.now,
    });
  }
  applyMessageSeed(store, sectionOf<SeedMessage>(context.seed, 'messages'), context.userId);
}
