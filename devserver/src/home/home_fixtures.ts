import type { App } from '../core/app.ts';
import { authenticate, organisationAccess, type OrgAccess } from '../auth/guard.ts';
import { memberAccess } from './home_records.ts';
import type { Router } from '../core/router.ts';

/**
 * Fixed answers for what the home dashboards read from subsystems the
 * server does not model (assets, tickets,
 * the AI brief). Each organisation's answers are made from its own
 * members, with dates relative to now, so every dashboard has something to show.
 */

const DAY = 86_400_000;
const at = (ms: number) => new Date(Date.now() + ms).toISOString();

export function registerHomeFixtureRoutes(router: Router, app: App): void {
  router.post('/ai/daily-digest', async (ctx) => {
    const access = await memberAccess(app, ctx);
    const unread = app.store.notifications.count((n) => n.userId === access.user.id && !n.read);
    const sections = [
      { title: 'Highlights', items: [`${unread} unread notification${unread === 1 ? '' : 's'} in your inbox.`, 'Two leave requests are waiting for a decision.'] },
      { title: 'Coming up', items: ['Quarterly planning review tomorrow at 10:00.'] },
    ];
    return { raw: `\`\`\`json\n${JSON.stringify({ sections })}\n\`\`\``, model: 'fixture' };
  });

  const inPathOrganisation = (pattern: string, answer: (access: OrgAccess) => unknown) =>
    router.get(pattern, async (ctx) => {
      return answer(organisationAccess(app, ctx, await authenticate(app, ctx), ctx.params.organisationId));
    });
  inPathOrganisation('/organisations/:organisationId/assets', (access) => {
    const first = app.store.hrmsRecords.find((r) => r.family === 'employees' && r.organisationId === access.organisation.id) as { userId?: string } | undefined;
    return [
      { id: 'asset-1', name: 'MacBook Pro 14', status: 'assigned', currentAssignment: first ? { assigneeUserId: first.userId } : null, createdAt: at(-40 * DAY) },
      { id: 'asset-2', name: 'Dell U2723 monitor', status: 'available', createdAt: at(-12 * DAY) },
      { id: 'asset-3', name: 'ThinkPad X1', status: 'maintenance', createdAt: at(-3 * DAY) },
    ];
  });
}
