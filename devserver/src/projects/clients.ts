/** The organisation's clients: the outside parties a project can be shared with. */
import type { App } from '../core/app.ts';
import { authenticate, organisationAccess } from '../auth/guard.ts';
import { forbidden } from '../core/http.ts';
import type { Router } from '../core/router.ts';
import { RESTRICTED_CATEGORIES } from '../organisations/roles.ts';
import type { Client } from './records.ts';

export const publicClient = (client: Client) => ({ id: client.id, name: client.name, email: client.email ?? null, createdAt: client.createdAt });

export function registerClientRoutes(router: Router, app: App): void {
  // Client names are the organisation's business: outside collaborators and guests never list them.
  router.get('/organisations/:organisationId/clients', async (ctx) => {
    const access = organisationAccess(app, ctx, await authenticate(app, ctx), ctx.params.organisationId);
    if (RESTRICTED_CATEGORIES.includes(access.membership.roleCategory)) throw forbidden('Insufficient permissions', 'INSUFFICIENT_PERMISSIONS');
    return app.store.clients
      .list((c) => c.organisationId === access.organisation.id)
      .sort((a, b) => a.name.localeCompare(b.name))
      .map(publicClient);
  });
}

/** Whether a client id names a client of the organisation. */
export const isOrganisationClient = (app: App, organisationId: string, clientId: string) => app.store.clients.get(clientId)?.organisationId === organisationId;
