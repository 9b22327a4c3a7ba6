import {
  Bell, BookOpen, Briefcase, Building2, Calendar, CalendarCheck, CheckSquare, Clock, Code2, FileText, FolderKanban,
  GraduationCap, Hash, Heart, Home, LayoutGrid, Mail, MessageSquare, Presentation, Receipt, Search, Settings,
  Shield, Sparkles, TrendingUp, UserCheck, Users, Video, Wallet, type LucideIcon,
} from 'lucide-react';

const ICONS: Record<string, LucideIcon> = {
  home: Home, inbox: Bell, email: Mail, channel: Hash, dm: MessageSquare, meeting: Video, voice: Video,
  canvas: Presentation, files: FolderKanban, code: Code2, 'my-projects': Briefcase, 'my-tasks': CheckSquare,
  'project-timeline': Calendar, 'project-sprints': TrendingUp, qa: Shield, interview: UserCheck, social: Heart,
  growth: TrendingUp, office: FileText, jobs: Briefcase, 'talent-pool': Users, interviews: CalendarCheck,
  assets: LayoutGrid, members: Users, tickets: Receipt, employees: Users, departments: Building2,
  attendance: Clock, leaves: Calendar, calendar: Calendar, payroll: Wallet, learning: GraduationCap,
  policies: BookOpen, 'company-policy': BookOpen, platform: Shield, settings: Settings, ai: Sparkles,
  search: Search, admin: Shield, project: Briefcase, hrms: Building2,
};

/** The icon of a view in navigation; a neutral one for the rest. */
export function viewIcon(view: string): LucideIcon {
  return ICONS[view] ?? (view.startsWith('my-') ? UserCheck : LayoutGrid);
}
