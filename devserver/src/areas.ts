import type { Area } from './core/app.ts';
import { aiArea } from './ai/area.ts';
import { authArea } from './auth/area.ts';
import { codeArea } from './code/area.ts';
import { controlArea } from './control/area.ts';
import { driveArea } from './drive/area.ts';
import { emailArea } from './email/area.ts';
import { emailProviderArea } from './email_provider/area.ts';
import { filesArea } from './files/area.ts';
import { helpArea } from './help/area.ts';
import { homeArea } from './home/area.ts';
import { growthArea } from './growth/area.ts';
import { hrmsArea } from './hrms/area.ts';
import { meetingsArea } from './meetings/area.ts';
import { messagingArea } from './messaging/area.ts';
import { officeArea } from './office/area.ts';
import { notificationsArea } from './notifications/area.ts';
import { organisationsArea } from './organisations/area.ts';
import { projectsArea } from './projects/area.ts';
import { qaArea } from './qa/area.ts';
import { recruitmentArea } from './recruitment/area.ts';
import { searchArea } from './search/area.ts';
import { socialArea } from './social/area.ts';
import { whiteboardArea } from './whiteboard/area.ts';

/**
 * The server's areas. Each adds its collections, seeds them in this order (accounts first, then
 * organisations, since the others refer to both) and registers its routes and socket handlers.
 * A new area is a folder with an `area.ts` and one line here.
 */
export const AREAS: readonly Area[] = [
  authArea,
  organisationsArea,
  emailProviderArea,
  filesArea,
  driveArea,
  officeArea,
  notificationsArea,
  messagingArea,
  searchArea,
  aiArea,
  helpArea,
  projectsArea,
  qaArea,
  codeArea,
  meetingsArea,
  whiteboardArea,
  hrmsArea,
  emailArea,
  recruitmentArea,
  growthArea,
  socialArea,
  homeArea,
  controlArea,
];
