import type { Area } from '../core/app.ts';
import { ackOf, asId } from '../core/realtime.ts';
import { registerOrganisationRoutes } from './organisations.ts';
import { registerPeopleRoutes } from './people.ts';
import { registerCollections } from './records.ts';
import { seedOrganisations } from './seed.ts';
import { registerWorkspaceRoutes } from './workspaces.ts';

const PRESENCE_STATUSES = new Set(['online', 'away', 'busy', 'offline']);

/** Organisations and roles: profiles, members, invitations, workspaces, the audit feed, the organisation room and presence in it. */
export const organisationsArea: Area = {
  name: 'organisations',
  collections: registerCollections,
  seed: seedOrganisations,
  register({ app, router, onSocket }) {
    registerOrganisationRoutes(router, app);
    registerPeopleRoutes(router, app);
    registerWorkspaceRoutes(router, app);
    onSocket(({ socket, data, join, relay }) => {
      socket.on('join-organisation', (...args: unknown[]) => {
        const id = asId(args[0]);
        const allowed = Boolean(id && app.store.memberships.of(id, data.userId));
        if (allowed) data.organisationId = id!;
        join(id && `organisation:${id}`, allowed, ackOf(args));
      });
      // Exactly {room, userId, status}.
      relay('presence', 'presence', (p) => ({ status: typeof p.status === 'string' && PRESENCE_STATUSES.has(p.status) ? p.status : 'offline' }));
    });
  },
};
