import type { App } from '../core/app.ts';
import { memberAccess } from './home_records.ts';
import type { Router } from '../core/router.ts';

/**
 * Fixed answers for what the home dashboards read from subsystems the
 * server does not model (the AI brief). Each organisation's answers are made from its own
 * members, with dates relative to now, so every dashboard has something to show.
 */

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
}
