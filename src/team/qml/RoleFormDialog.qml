pragma ComponentBehavior: Bound
import QtQuick
import Quintova.Kit
import Quintova.Team

// "teamRoleForm": the role form; answers true once the role is saved.
AlertDialog {
    objectName: "roleFormDialog"
    maxWidth: 452
    content: body

    Component {
        id: body

        RoleForm {}
    }
}
