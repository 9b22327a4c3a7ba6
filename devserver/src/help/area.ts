import type { Area } from '../core/app.ts';
import { sectionOf } from '../core/seed.ts';
import { registerHelpRoutes } from './help.ts';
import { registerCollections } from './records.ts';

const SAMPLE_TICKETS = [
  { subject: 'VPN drops every hour', description: 'The VPN disconnects about once an hour.', category: 'Technical issue', priority: 'high', status: 'open', hoursAgo: 30 },
  { subject: 'Invoice copy', description: 'Please send a copy of the March invoice.', category: 'Billing', priority: 'low', status: 'new', hoursAgo: 2 },
  { subject: 'New monitor', description: 'A second monitor for the design desk.', category: 'Other', priority: 'medium', status: 'solved', hoursAgo: 216 },
] as const;

/** The help centre: tutorials and their progress, the assistant, support tickets and roles. */
export const helpArea: Area = {
  name: 'help',
  collections: registerCollections,
  // Administrators start with a few support tickets of their own, so the dashboard and "My tickets" have something to show.
  seed(store, { seed, userId }) {
    const hoursAgo = (h: number) => new Date(Date.now() - h * 3600_000).toISOString();
    const members = sectionOf<{ email: string; roleCategory: string; organisations: string[] }>(seed, 'members');
    for (const member of members.filter((m) => m.roleCategory === 'administrative')) {
      for (const organisationId of member.organisations) {
        for (const t of SAMPLE_TICKETS) {
          store.tickets.insert({
            organisationId, raisedBy: userId(member.email), subject: t.subject, description: t.description, category: t.category,
            priority: t.priority, assigneeRoleId: 'role-org_admin', attachments: [], status: t.status, createdAt: hoursAgo(t.hoursAgo),
          });
        }
      }
    }
  },
  register: ({ app, router }) => registerHelpRoutes(router, app),
};
