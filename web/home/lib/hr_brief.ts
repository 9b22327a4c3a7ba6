import { countOf } from './greeting';

/** What the HR dashboard's brief falls back on. */
export interface HrFacts {
  pendingApprovals: number;
  onLeaveToday: number;
  cycle: { name: string; openReviews: number } | null;
  payroll: { name: string | null; status: string } | null;
  attendanceRate: number | null;
}

const periodName = (name: string | null | undefined) => name?.trim() || 'current period';

export function hrFallbackPoints(f: HrFacts): string[] {
  const points: string[] = [];
  if (f.pendingApprovals > 0) points.push(f.pendingApprovals === 1 ? '1 request needs your approval.' : `${f.pendingApprovals} requests need your approval.`);
  if (f.onLeaveToday > 0) points.push(f.onLeaveToday === 1 ? '1 employee is on leave today.' : `${f.onLeaveToday} employees are on leave today.`);
  if (f.cycle) points.push(`Review cycle "${f.cycle.name}" is in progress (${countOf(f.cycle.openReviews, 'review')} open).`);
  if (f.payroll) points.push(`Payroll "${periodName(f.payroll.name)}" is ${f.payroll.status}.`);
  if (f.attendanceRate !== null) points.push(`Team attendance is ${f.attendanceRate}% today.`);
  return points.slice(0, 5);
}

/** "A, B, and C" */
function joinParts(parts: string[]): string {
  if (parts.length <= 1) return parts.join('');
  return `${parts.slice(0, -1).join(', ')}, and ${parts[parts.length - 1]}`;
}

const capitalised = (text: string) => text.charAt(0).toUpperCase() + text.slice(1);

export function hrRecommendation(f: HrFacts): string {
  const parts: string[] = [];
  if (f.pendingApprovals > 0) parts.push(`prioritize the ${countOf(f.pendingApprovals, 'pending approval')}`);
  if (f.cycle && f.cycle.openReviews > 0) parts.push(`review the ${countOf(f.cycle.openReviews, 'outstanding review')} in "${f.cycle.name}"`);
  if (f.payroll && f.payroll.status !== 'paid') parts.push(`complete the ${periodName(f.payroll.name)} payroll review`);
  if (parts.length === 0) return 'Nothing urgent right now — keep an eye on attendance trends and the next review cycle.';
  return `${capitalised(joinParts(parts))}.`;
}

/** Member dashboard facts for its brief. */
export interface MemberFacts {
  dueToday: number;
  nextMeeting: { title: string; time: string } | null;
  unread: number;
  activeProjects: number;
}

export function memberFallbackPoints(f: MemberFacts): string[] {
  const points: string[] = [];
  if (f.dueToday > 0) points.push(`${countOf(f.dueToday, 'task')} due today`);
  if (f.nextMeeting) points.push(`Next meeting: ${f.nextMeeting.title} at ${f.nextMeeting.time}`);
  if (f.unread > 0) points.push(`You have ${countOf(f.unread, 'unread notification')}`);
  if (f.activeProjects > 0) points.push(`${countOf(f.activeProjects, 'active project')}`);
  return points.length > 0 ? points.slice(0, 5) : ["You're all caught up — nothing needs your attention."];
}

export function memberRecommendation(f: MemberFacts): string {
  const parts: string[] = [];
  if (f.dueToday > 0) parts.push(`complete your ${countOf(f.dueToday, 'task')} due today`);
  if (f.nextMeeting) parts.push(`prepare for ${f.nextMeeting.title}`);
  if (parts.length === 0) return 'Nothing urgent — focus on your projects or check in with your team.';
  return `Start by ${parts.join(', then ')}.`;
}
