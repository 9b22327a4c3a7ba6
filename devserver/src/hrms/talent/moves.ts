/**
 * The status moves of the performance records: the action, the statuses a record may be in, the
 * status it goes to, who may make it and the instant it stamps. `who` names the party:
 * - `manager`: a holder of the family's manage right;
 * - `reviewer`: the review's reviewer, or a manager;
 * - `reviewed`: the employee the review is about, only;
 * - `nominee`: the employee nominated for a peer review, only.
 */
export type Party = 'manager' | 'reviewer' | 'reviewed' | 'nominee';

export interface TalentMove {
  family: string;
  action: string;
  from: readonly string[];
  to: string;
  who: Party;
  stamp: string;
}

export const TALENT_MOVES: readonly TalentMove[] = [
  // A cycle may be activated again (an upcoming one, or a closed one reopened) but never out of the archive.
  { family: 'performance-cycles', action: 'active', from: ['draft', 'active', 'closed', 'completed'], to: 'active', who: 'manager', stamp: 'activatedAt' },
  { family: 'performance-cycles', action: 'closed', from: ['active'], to: 'closed', who: 'manager', stamp: 'closedAt' },
  { family: 'performance-cycles', action: 'archived', from: ['draft', 'active', 'closed', 'completed'], to: 'archived', who: 'manager', stamp: 'archivedAt' },
  { family: 'performance-reviews', action: 'submit', from: ['pending'], to: 'submitted', who: 'reviewer', stamp: 'submittedAt' },
  { family: 'performance-reviews', action: 'acknowledge', from: ['submitted'], to: 'acknowledged', who: 'reviewed', stamp: 'acknowledgedAt' },
  { family: 'performance-reviews', action: 'decline', from: ['pending'], to: 'cancelled', who: 'nominee', stamp: 'declinedAt' },
  { family: 'performance-reviews', action: 'recommend', from: ['submitted', 'acknowledged'], to: '', who: 'manager', stamp: 'recommendedAt' },
  { family: 'pips', action: 'update', from: ['active'], to: 'active', who: 'manager', stamp: 'updatedAt' },
  { family: 'pips', action: 'completed', from: ['active'], to: 'completed', who: 'manager', stamp: 'closedAt' },
  { family: 'pips', action: 'terminated', from: ['active'], to: 'terminated', who: 'manager', stamp: 'closedAt' },
];

export function talentMove(family: string, action: string): TalentMove | undefined {
  return TALENT_MOVES.find((m) => m.family === family && m.action === action);
}
