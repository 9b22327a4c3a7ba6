/** Records of the help centre: tutorial progress and support tickets. */
import { Collection } from '../core/collection.ts';
import type { Store } from '../core/store.ts';

export interface TutorialProgress {
  id: string;
  userId: string;
  tutorialId: string;
  status: 'not_started' | 'in_progress' | 'completed' | 'dismissed';
  currentStep: number;
  completedSteps: number[];
  lastViewedAt: string | null;
}

export interface Ticket {
  id: string;
  organisationId: string;
  raisedBy: string;
  subject: string;
  description: string;
  category: string;
  priority: 'low' | 'medium' | 'high' | 'urgent';
  assigneeRoleId: string;
  attachments: { fileId: string; name: string; size: number; mimeType: string }[];
  status: 'new' | 'open' | 'pending' | 'solved';
  createdAt: string;
  updatedAt?: string;
}

declare module '../core/store.ts' {
  interface Collections {
    tutorialProgress: Collection<TutorialProgress>;
    tickets: Collection<Ticket>;
  }
}

export function registerCollections(store: Store): void {
  store.add('tutorialProgress', new Collection<TutorialProgress>());
  store.add('tickets', new Collection<Ticket>());
}
